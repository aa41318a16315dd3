/*
 * Runs every text printout. PrintTextLines reads the profile, previews the lines through a dialog
 * responder or Tfrm_NyomtatKep, then sends them by the profile's print type. The spooled and port
 * routes report their errors here. The graphical route, PrintTextGraphic, adds the profile's feed
 * lines, picks the printer and draws through DrawTextOnPrinter, showing its own error when the job
 * cannot start.
 */
#include "printing/print_text_window.h"

#include <QApplication>
#include <QPrinter>
#include <QVariantMap>

#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/report_printer.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "printing/tfrm_nyomtatkep.h"

bool ProfileForPrintout(int number, TNyomtato* profile, bool* found, QWidget* parent)
{
    QString problem;
    const ProfileLookup lookup = FindPrinterProfile(number, profile, &problem);
    *found = lookup == ProfileLookup::Found;
    if (lookup != ProfileLookup::Unreadable)
        return true;
    // The message names the profile file and the reason, with "a nyomtatás elmarad" as the
    // consequence.
    ShowError(UnreadableProfilesText(QStringLiteral("a nyomtatás elmarad"), problem), parent);
    return false;
}

bool PrintTextLines(int profileNumber, const QStringList& lines, QWidget* parent)
{
    TNyomtato profile;
    bool found = false;
    if (!ProfileForPrintout(profileNumber, &profile, &found, parent))
        return false;
    // Without a profile the preview's edge column is 40.
    const int edge = found ? profile.szeles : 40;

    bool print = false;
    DialogAnswer answer;
    const QVariantMap preview{{QStringLiteral("print"), found}, {QStringLiteral("edge"), edge}};
    if (AskResponder({QStringLiteral("textpreview"), QStringLiteral("Blokknyomtatás"), lines.join(QStringLiteral("\r\n")),
                      lines, preview},
                     &answer)) {
        // Printing needs the profile even when the responder accepts.
        print = found && answer.accepted;
    } else {
        Tfrm_NyomtatKep window(lines, parent ? parent : QApplication::activeWindow());
        window.setEdgeColumn(edge);
        window.setPrintEnabled(found);
        print = window.exec() == QDialog::Accepted && found;
    }
    if (!print)
        return false;

    QString error;
    bool printed = false;
    switch (profile.nyomtipus) {
    // The graphical route shows its own error, so it returns directly and skips the ShowError
    // below.
    case kPrintGraphic:
        return PrintTextGraphic(profile, lines);
    case kPrintSpooled:
        printed = PrintTextSpooled(profile, lines, &error);
        break;
    case kPrintPort:
        printed = PrintTextToPort(profile, lines, &error);
        break;
    default:
        return false;
    }
    // The error text is filled by the spooled or port printer and shown without a parent window.
    if (!printed)
        ShowError(error);
    return printed;
}

int DrawTextOnPrinter(QPrinter& printer, const QStringList& lines, const QFont& font)
{
    // The small offsets count from the printable area: from the paper's corner the first
    // characters would fall into the border a page printer cannot reach.
    printer.setFullPage(false);
    return DrawTextPages(printer, lines, font);
}

bool PrintTextGraphic(const TNyomtato& profile, const QStringList& lines)
{
    // The feed lines go into a new list, so the caller's lines stay as they were for another copy.
    const QStringList all = WithFeedLines(lines, profile.extrasor);
    QPrinter printer(QPrinter::HighResolution);
    const QString name = ResolvePrinterName(profile.nyomtato_nev);
    // An empty resolved name leaves QPrinter on its default printer.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    printer.setDocName(QStringLiteral("Vidra program"));
    // A zero result from the drawing is taken to mean the job never started.
    if (DrawTextOnPrinter(printer, all, ProfileFont(profile)) == 0) {
        ShowError(QStringLiteral("Hiba nyomtatás közben:\r\nA nyomtatás nem indítható: %1").arg(name));
        return false;
    }
    return true;
}
