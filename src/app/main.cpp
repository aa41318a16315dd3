#include <QApplication>

#include "desk/app_setup.h"
#include "desk/tfrm_main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetupApplication(app);
    Tfrm_Main main(app.arguments());
    // A failed start closes the window after 200 ms and ends the program.
    QObject::connect(&main, &Tfrm_Main::startAborted, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!main.startFailed())
        main.show();
    return app.exec();
}
