#include "foundation/ui/report_preview.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "foundation/report/report_render.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/report_printer.h"

namespace {
// The dialog opens fitting the whole page into view, which shows a receipt on its long
// roll page as a thin strip (16 %): open at the page's width, the fit-width button checked.
void FitPreviewToWidth(QPrintPreviewDialog& dialog)
{
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->objectName() == QLatin1String("fitWidthAction")) {
            action->trigger();
            return;
        }
    }
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->fitToWidth();
}
}  // namespace

bool ShowReportPreview(const ReportDefinition& report, const QString& printerName, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = ResolvePrinterName(printerName);
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setCopyCount(qMax(1, report.copies));
    ApplyReportPage(report, printer);

    // Run it once first: a broken definition is reported instead of an empty preview.
    const ReportDocument doc = LayoutReport(report, printer.pageLayout().fullRect(QPageLayout::Millimeter).size());
    if (!doc.ok()) {
        ShowError(doc.error, parent);
        return false;
    }

    DialogAnswer answer;
    if (AskResponder({QStringLiteral("reportpreview"), report.title, QString(), {name}, doc.pageCount()}, &answer)) {
        QString error;
        if (answer.accepted && !PrintReport(report, name, &error)) {
            ShowError(error, parent);
            return false;
        }
        return true;
    }

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frm_Nyomkep"));
    dialog.setWindowTitle(report.title.isEmpty() ? QStringLiteral("Nyomtatási kép")
                                                 : QStringLiteral("Nyomtatási kép - %1").arg(report.title));
    QString paintError;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // Printing from the preview goes through the print dialog, which puts its own
        // paper (Letter by default) on the printer: the report's page wins again here.
        ApplyReportPage(report, *target);
        if (!RenderReport(report, *target, &paintError) && !paintError.isEmpty())
            ShowError(paintError, &dialog);
    });
    dialog.resize(900, 700);
    FitPreviewToWidth(dialog);
    dialog.exec();
    return paintError.isEmpty();
}
