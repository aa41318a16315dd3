#pragma once
#include "foundation/ui/window_base.h"
#include "printing/printer_profile.h"

class PrinterProfileModel;
class QLabel;
class QTableView;

// The picker "Nyomtatók": the profiles of Nyomtato.csv to choose one from. It never
// writes the file.
class Tfrm_NyomtatoValaszt : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_NyomtatoValaszt(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    QLabel* statusText() const { return m_status; }
    const ProfileTable& table() const { return m_table; }
    // The current row's profile; nullptr without rows.
    const ProfileRow* currentProfile() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProfileTable m_table;
    PrinterProfileModel* m_model;
    QTableView* m_grid;
    QLabel* m_status;

    void updateStatus();
    void fitColumns();
};

// The picker; the chosen profile's number (an empty number counts as -1) and printer
// name, or -1 when cancelled. With a dialog responder installed it asks kind
// "frm_NyomtatoValaszt" with the rows as "number: name" items; an accepted answer's value
// is the chosen profile number.
int ChoosePrinterProfile(QString* printerName = nullptr, QWidget* parent = nullptr);
