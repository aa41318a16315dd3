#include <QApplication>

#include "desk/app_setup.h"
#include "desk/tfrm_main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetupApplication(app);
    Tfrm_Main main(app.arguments());
    if (!main.startFailed())
        main.show();
    return app.exec();
}
