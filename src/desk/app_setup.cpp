#include "desk/app_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "foundation/ui/window_base.h"

void SetupApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Morzsa"));
    QApplication::setApplicationDisplayName(QStringLiteral("Morzsa"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Hungarian), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    InstallWheelToArrows();
}
