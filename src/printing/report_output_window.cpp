/*
 * Sends a graphical report to the preview, a printer or a CSV export. OutputReport looks up
 * printout profile 1 through ProfileForPrintout and matches its printer name against the installed
 * printers. When it matches, the ElobbNyomkep setting and the report's kind decide between
 * printing straight away, the preview and the choice from AskReportOutput; otherwise the preview
 * opens on the default printer. Each dialog is first offered to AskResponder, and the real Qt
 * dialog is shown only when the responder gives no answer. Export goes through the
 * Services().exportReportRows hook when it is set, else through a save dialog and a semicolon
 * file.
 */
#include "printing/report_output_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/report/report_definition.h"
#include "foundation/report/report_export.h"
#include "foundation/report/report_render.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/report_preview.h"
#include "foundation/ui/report_printer.h"
#include "printing/print_text_window.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "printing/tfrm_nyombeall.h"
#include "printing/tfrm_nyomtatastipusa.h"

namespace {
// A null parent falls back to the active window, so the dialog is still owned by a window when the
// caller gives none.
QWidget* ParentOrActive(QWidget* parent)
{
    return parent ? parent : QApplication::activeWindow();
}

// Save dialog for the export; empty when cancelled. Kind "file" for the responder.
QString AskExportFile(QWidget* parent)
{
    const QString proposed =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/File001.csv");
    const QString filter = QStringLiteral("CSV állományok (*.csv);;Text állományok (*.txt);;Minden állomány (*)");
    DialogAnswer answer;
    QString path;
    // True means the responder answered; a rejected answer gives an empty path, which the caller
    // treats like a cancelled dialog.
    if (AskResponder({QStringLiteral("file"), QStringLiteral("Mentés"), filter, {}, proposed}, &answer))
        path = answer.accepted ? answer.value.toString() : QString();
    else
        path = QFileDialog::getSaveFileName(ParentOrActive(parent), QStringLiteral("Mentés"), proposed, filter);
    // The extension is added only when the name has none: "rows" becomes "rows.csv", "rows.txt"
    // stays as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

void DefaultExport(const ReportSource& rows, QWidget* parent)
{
    const QString path = AskExportFile(parent);
    if (path.isEmpty())
        return;
    QString error;
    // Semicolon as the field separator, and a null QChar as the quote character.
    if (ExportDelimited(rows, path, QLatin1Char(';'), QChar(), &error))
        ShowInfo(path + QStringLiteral(" file kész."), parent);
    else
        ShowError(QStringLiteral("Hiba: ") + error, parent);
}

void Print(const ReportDefinition& report, const QString& printer, QWidget* parent)
{
    QString error;
    // PrintReport fills the message only on failure; success shows nothing.
    if (!PrintReport(report, printer, &error))
        ShowError(error, parent);
}
}  // namespace

void ExportReportRows(const ReportSource& rows, QWidget* parent)
{
    // The hook is checked on each call, so a handler set at start replaces the built-in export.
    if (Services().exportReportRows)
        Services().exportReportRows(rows, parent);
    else
        DefaultExport(rows, parent);
}

int AskReportOutput(QWidget* parent)
{
    DialogAnswer answer;
    const QStringList items{QStringLiteral("Nyomtatási kép"), QStringLiteral("Nyomtatás"), QStringLiteral("Excelbe (CSV)")};
    if (AskResponder({QStringLiteral("reportoutput"), QStringLiteral("Nyomtatás típusa"), QString(), items, 0}, &answer)) {
        if (!answer.accepted)
            return -1;
        // An accepted answer without a value means the first item; a value outside 0..2 (say 3)
        // gives -1, the same as a cancel.
        const int index = answer.value.isValid() ? answer.value.toInt() : 0;
        return index >= 0 && index < items.size() ? index : -1;
    }
    Tfrm_NyomtatasTipusa dialog(ParentOrActive(parent));
    // The dialog starts on index 0, so an accepted dialog returns 0..2.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedIndex() : -1;
}

void OutputReport(const ReportDefinition& report, ReportOutputKind kind, const ReportSource* query, QWidget* parent)
{
    TNyomtato profile;
    bool found = false;
    // False stops the output entirely, with no preview; a successful call with no profile found
    // falls through to the preview below.
    if (!ProfileForPrintout(1, &profile, &found, parent))
        return;
    if (found && !profile.nyomtato_nev.isEmpty()) {
        // An empty result means the profile's printer is not installed, which also ends in the
        // default-printer preview.
        const QString printer = ChoosePrinterName(profile.nyomtato_nev, InstalledPrinterNames(), QString());
        if (!printer.isEmpty()) {
            // With ElobbNyomkep off, the report is printed whatever its kind.
            if (!Beall.ElobbNyomkep) {
                Print(report, printer, parent);
                return;
            }
            if (kind == ReportOutputKind::Previewing) {
                ShowReportPreview(report, printer, parent);
                return;
            }
            // -1 (the dialog was cancelled) falls to the default branch and does nothing.
            switch (AskReportOutput(parent)) {
            case 0:
                ShowReportPreview(report, printer, parent);
                break;
            case 1:
                Print(report, printer, parent);
                break;
            case 2: {
                // The given query wins over the report's own source; when both are null, nothing
                // is exported and no message is shown.
                const ReportSource* rows = query ? query : report.source.get();
                if (rows)
                    ExportReportRows(*rows, parent);
                break;
            }
            default:
                break;
            }
            return;
        }
    }
    // No usable profile 1: the preview on the default printer.
    ShowReportPreview(report, QString(), parent);
}
