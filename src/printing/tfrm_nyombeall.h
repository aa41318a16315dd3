#pragma once
#include <functional>
#include <vector>

#include "foundation/ui/window_base.h"
#include "printing/printer_profile.h"

class PrinterProfileModel;
class QAction;
class QLabel;
class QTableView;

// The editor "Nyomtatók": the profiles of Nyomtato.csv in a private table, written back to
// the file when the window closes with the table changed. Profiles are entered new, deleted (the rest
// renumbered) and moved up and down; there is no editing of an existing profile.
class Tfrm_NyomBeall : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_NyomBeall(QWidget* parent = nullptr);

    const ProfileTable& table() const { return m_table; }
    QTableView* grid() const { return m_grid; }
    QLabel* statusText() const { return m_status; }
    int currentRow() const;
    void setCurrentRow(int row);

    // The actions, as the toolbar and the pop-up menu run them.
    void aUjExecute();
    void aTorolExecute();
    void aFeljebbExecute();
    void aLejjebbExecute();

protected:
    void done(int result) override;

private:
    ProfileTable m_table;
    std::vector<ProfileRow> m_opened;  // the table as read, to tell whether to write
    PrinterProfileModel* m_model;
    QTableView* m_grid;
    QLabel* m_status;
    QAction* m_aUj;
    QAction* m_aTorol;
    QAction* m_aFeljebb;
    QAction* m_aLejjebb;
    QAction* m_aBezar;

    QAction* makeAction(const QString& name, const QString& caption, const QKeySequence& key);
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
