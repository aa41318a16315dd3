#include "desk/app_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "exports/grid_data.h"
#include "exports/grid_export_window.h"
#include "foundation/core/services.h"
#include "foundation/report/report_source.h"
#include "foundation/ui/window_base.h"
#include "printing/printer_profile.h"

void SetupApplication(QApplication& app)
{
    // No display name: the window system would add it to every window title
    // ("Morzsa V17.0.1.503: [...] — Morzsa"), and the titles are the program's own.
    QApplication::setApplicationName(QStringLiteral("Morzsa"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Hungarian), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QApplication::setStyle(NewRoomyRowsStyle());
    InstallWheelToArrows();
    InstallPrinterProfileHooks();
    // The report output rule's export choice opens the delimited-text export window.
    Services().exportReportRows = [](const ReportSource& rows, QWidget* parent) {
        DelimitedExport(GridData(std::shared_ptr<const ReportSource>(&rows, [](const ReportSource*) {})), QString(), parent);
    };
}
