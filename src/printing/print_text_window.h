#pragma once
#include <QStringList>

class QFont;
class QPrinter;
class QWidget;
struct TNyomtato;

// The profile a printout goes to, read afresh. When Nyomtato.csv is there but cannot be
// read, an error box ("Hiba") names the file and why, and the result is false: the printout
// is not made, since with nothing set it would go to the wrong printer or none.
// *found as LoadPrinterProfile.
bool ProfileForPrintout(int number, TNyomtato* profile, bool* found, QWidget* parent = nullptr);

// Every text printout goes through here: the lines (as the receipt printer should show
// them) are previewed in "Blokknyomtatás" and, on "Nyomtat", printed on the profile by its
// print type. Without the profile the preview has no "Nyomtat". The caller's list is not
// changed, so printing it again gives the same copy. True when the printout was handed over.
//
// With a dialog responder installed the window is not shown: the responder gets kind
// "textpreview", title "Blokknyomtatás", the lines as `items` and as `text` (joined with CR
// LF), and as `value` a map {"print": whether "Nyomtat" is offered, "edge": the edge column};
// an accepted answer is "Nyomtat".
bool PrintTextLines(int profileNumber, const QStringList& lines, QWidget* parent = nullptr);

// DrawTextPages on a page printer, with the device units counted from the corner of the
// printable area the printer reports (its margins), not from the paper's edge.
int DrawTextOnPrinter(QPrinter& printer, const QStringList& lines, const QFont& font);

// The text on the profile's page printer (the default printer when it names none
// installed); shows "Hiba nyomtatás közben:\r\n" and the message when it cannot start.
bool PrintTextGraphic(const TNyomtato& profile, const QStringList& lines);
