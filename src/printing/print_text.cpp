/*
 * Looks up the printer profile for a text printout, previews the lines and then sends them by the
 * profile's print type. The preview is either answered by an installed dialog responder or shown
 * as Tfrm_NyomtatKep. Only an unreadable profile file stops things before the preview. A missing
 * profile still gets a preview, just without printing.
 */
#include "printing/print_text.h"

#include <QApplication>
#include <QDir>
#include <QVariantMap>

#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/messages.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "printing/tfrm_nyomtatkep.h"

bool ProfileForPrintout(int number, TNyomtato* profile, bool* found, QWidget* parent)
{
    QString problem;
    const ProfileLookup lookup = FindPrinterProfile(number, profile, &problem);
    *found = lookup == ProfileLookup::Found;
    // Found and Missing both go on; *found is what tells them apart.
    if (lookup != ProfileLookup::Unreadable)
        return true;
    ShowError(QStringLiteral("A nyomtatók beállítása nem olvasható, a nyomtatás elmarad:\r\n%1\r\n%2")
                  .arg(QDir::toNativeSeparators(ProfileFileName()), problem),
              parent);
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
    if (AskResponder({QStringLiteral("textpreview"), QStringLiteral("Blokknyomtatás"),
                      lines.join(QStringLiteral("\r\n")), lines, preview},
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

    // The print type decides the route; each route gets the lines unchanged.
    switch (profile.nyomtipus) {
    case kPrintGraphic: return PrintTextGraphic(profile, lines);
    case kPrintSpooled: return PrintTextSpooled(profile, lines);
    case kPrintPort: return PrintTextToPort(profile, lines);
    // An unknown print type prints nothing and returns false.
    default: return false;
    }
}
