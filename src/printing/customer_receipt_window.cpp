/*
 * Prints an order's customer receipt, either as the graphical report or as text lines on a printer
 * profile, chosen by the Grafikus setting. The text path checks the profile and composes the lines
 * once. It then hands the same list to PrintTextLines for each copy, and PrintTextLines reads the
 * profile again every time. The graphical path prints straight to profile 1's printer when a found
 * profile names an installed one, and otherwise opens a preview.
 */
#include "printing/customer_receipt_window.h"

#include "foundation/core/settings.h"
#include "foundation/report/report_render.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/report_preview.h"
#include "foundation/ui/report_printer.h"
#include "printing/customer_receipt.h"
#include "printing/print_text_window.h"
#include "printing/printer_profile.h"
#include "printing/tfrm_nyombeall.h"
#include "printing/tqr_nyomblokk.h"

void PrintCustomerReceipt(int rendeles, int profileNumber, QWidget* parent)
{
    if (Beall.Grafikus) {
        PrintGraphicReceipt(rendeles, Beall.NyomtatPld, parent);
        return;
    }
    // Said once, not once per copy.
    TNyomtato profile;
    bool found = false;
    // Only an unreadable profile file stops the receipt here, before the query runs. A missing
    // profile goes on, so the preview still appears, only without printing.
    if (!ProfileForPrintout(profileNumber, &profile, &found, parent))
        return;
    const QStringList lines = ComposeCustomerReceiptText(*OpenReceiptQuery(rendeles));
    for (int copy = 0; copy < Beall.NyomtatPld; ++copy)
        PrintTextLines(profileNumber, lines, parent);
}

void PrintGraphicReceipt(int rendeles, int copies, QWidget* parent)
{
    ReportDefinition report = TqrNyomBlokk(rendeles);
    report.copies = copies;
    TNyomtato profile;
    bool found = false;
    if (!ProfileForPrintout(1, &profile, &found, parent))
        return;
    // ChoosePrinterName gets the installed printers and an empty fallback. An empty result drops
    // through to the preview instead of printing.
    if (found && !profile.nyomtato_nev.isEmpty()) {
        const QString printer = ChoosePrinterName(profile.nyomtato_nev, InstalledPrinterNames(), QString());
        if (!printer.isEmpty()) {
            QString error;
            if (!PrintReport(report, printer, &error))
                ShowError(error, parent);
            // Returns after a direct print even when it failed, so an error is never followed by a
            // preview as well.
            return;
        }
    }
    ShowReportPreview(report, QString(), parent);
}
