/*
 * Prints reports straight to an installed printer. ResolvePrinterName picks the printer, and
 * PrintReport builds a high-resolution QPrinter for it. PrintReport then sets the copies, applies
 * the page through ApplyReportPage and hands the printer to RenderReport.
 */
#include "foundation/ui/report_printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/report/report_render.h"

void ApplyReportPage(const ReportDefinition& report, QPrinter& printer)
{
    ApplyReportPaper(report, printer);
    printer.setFullPage(true);
    printer.setDocName(report.title);
}

QString ResolvePrinterName(const QString& wanted)
{
    return ChoosePrinterName(wanted, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
}

bool PrintReport(const ReportDefinition& report, const QString& printerName, QString* error)
{
    const QString name = ResolvePrinterName(printerName);
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nincs telepített nyomtató.");
        return false;
    }
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // A copy count of zero or below still prints one copy.
    printer.setCopyCount(qMax(1, report.copies));
    ApplyReportPage(report, printer);
    return RenderReport(report, printer, error);
}
