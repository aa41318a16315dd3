#pragma once
#include <functional>
#include <vector>

#include "foundation/ui/list_window.h"
#include "printing/printer_profile.h"

class PrinterProfileModel;
class QAction;
class QLabel;

// The editor "Nyomtatók": the profiles of Nyomtato.csv in a private table, written back to
// the file when the window closes with the table changed. Profiles are entered new, deleted (the rest
// renumbered) and moved up and down; there is no editing of an existing profile.
//
// A file that is there but cannot be read is only shown: writing the list back would put
// what could be read (often nothing) in place of the profiles it holds.
class Tfrm_NyomBeall : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_NyomBeall(QWidget* parent = nullptr);

    const ProfileTable& table() const { return m_table; }
    QLabel* statusText() const { return positionLabel(); }
    // Why the list is not written back (the file cannot be read); empty when it is.
    QString readOnlyReason() const { return m_readOnlyReason; }
    void setCurrentRow(int row);

    // The actions, as the toolbar and the pop-up menu run them.
    void aUjExecute();
    void aTorolExecute();
    void aFeljebbExecute();
    void aLejjebbExecute();

protected:
    void done(int result) override;
    void fitColumns() override;

private:
    ProfileFileContents m_file;
    ProfileTable m_table;
    std::vector<ProfileRow> m_opened;  // the table as read, to tell whether to write
    QString m_readOnlyReason;
    PrinterProfileModel* m_model = nullptr;
    QAction* m_aUj;

    bool editable() const { return m_readOnlyReason.isEmpty(); }
    int currentId() const;
    void showRow(int id);
    void updateStatus();
    // Asks the rest of a new profile; false when a dialog was cancelled.
    bool askNewProfile(ProfileRow& row);
};

// Opens the editor; only for an administrator (sa), others get the rights message.
void EditPrinterProfiles(QWidget* parent = nullptr);

// The system's font dialog through the dialog responder (kind "font", value the starting
// QFont; an accepted answer's value is a QFont or "family,points").
bool ChooseFont(QFont* font, const QString& title, QWidget* parent = nullptr);

// The names of the installed printers: the CUPS queues, or what Services().installedPrinters
// gives in their place.
QStringList InstalledPrinterNames();
