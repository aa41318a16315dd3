/*
 * Prints each kitchen ticket of an order. For every profile 1 to 10 that has routed lines, it
 * opens the rows and then either previews and prints the text ticket through PrintTextLines, or
 * fills the one TqrKonyhaBlokk report and prints it directly. The report is created once before
 * the loop, so whatever SetKitchenTicket leaves on it carries into later profiles' tickets.
 */
#include "printing/kitchen_tickets_window.h"

#include "foundation/core/settings.h"
#include "foundation/report/report_definition.h"
#include "foundation/report/report_render.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/report_printer.h"
#include "printing/kitchen_tickets.h"
#include "printing/print_text_window.h"
#include "printing/printer_profile.h"
#include "printing/tfrm_nyombeall.h"
#include "printing/tqr_konyhablokk.h"

void PrintKitchenTickets(int rendeles, QWidget* parent)
{
    ReportDefinition report = TqrKonyhaBlokk();
    for (int p = kFirstKitchenProfile; p <= kLastKitchenProfile; ++p) {
        // Profiles with no routed lines get neither a query nor a ticket.
        if (KitchenRoutingCount(rendeles, p) == 0)
            continue;
        const std::shared_ptr<const ReportSource> rows = OpenKitchenTicketQuery(rendeles, p);
        if (!Beall.Grafikus) {
            PrintTextLines(p, ComposeKitchenTicketText(*rows), parent);
            continue;
        }
        SetKitchenTicket(report, rendeles, p, rows);
        // A printer that is not installed (or none named) gives the default printer, the
        // same for every ticket, rather than whichever printer the previous ticket had.
        TNyomtato profile;
        bool found = false;
        // An unreadable profile file skips only this ticket's print; the loop goes on with the
        // next profile.
        if (!ProfileForPrintout(p, &profile, &found, parent))
            continue;
        QString printer;
        if (found && !profile.nyomtato_nev.isEmpty())
            printer = ChoosePrinterName(profile.nyomtato_nev, InstalledPrinterNames(), QString());
        QString error;
        // Each failure shows its own error and does not stop the remaining tickets.
        if (!PrintReport(report, printer, &error))
            ShowError(error, parent);
    }
}
