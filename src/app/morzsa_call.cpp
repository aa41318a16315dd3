// morzsa-call: hands a caller's number to the Morzsa this user is running, for the scripts
// of a telephone exchange.
//   morzsa-call NUMBER     (exit 0 delivered, 1 no Morzsa running, 2 refused)
#include <QCoreApplication>

#include "calls/call_relay.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunCallCommand(app.arguments().mid(1));
}
