#include <QApplication>

#include "calls/call_relay.h"
#include "calls/calls_window_commands.h"
#include "desk/app_setup.h"
#include "desk/tfrm_main.h"

int main(int argc, char** argv)
{
    // "Morzsa --hivo NUMBER" only hands the number to the running desk: no window, and no
    // display needed.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--hivo") == 0) {
            QCoreApplication app(argc, argv);
            return RunCallCommand(app.arguments().mid(i + 1));
        }
    }
    QApplication app(argc, argv);
    SetupApplication(app);
    Tfrm_Main main(app.arguments());
    // A failed start closes the window after 200 ms and ends the program.
    QObject::connect(&main, &Tfrm_Main::startAborted, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!main.startFailed()) {
        main.show();
        StartCallSources(&main);
    }
    return app.exec();
}
