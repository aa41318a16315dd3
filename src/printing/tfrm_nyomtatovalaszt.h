#pragma once
#include "foundation/ui/list_window.h"
#include "printing/printer_profile.h"

class PrinterProfileModel;
class QLabel;

// The picker "Nyomtatók": the profiles of Nyomtato.csv to choose one from. It never
// writes the file.
class Tfrm_NyomtatoValaszt : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_NyomtatoValaszt(QWidget* parent = nullptr);

    QLabel* statusText() const { return positionLabel(); }
    const ProfileTable& table() const { return m_table; }
    // The current row's profile; nullptr without rows.
    const ProfileRow* currentProfile() const;

protected:
    void fitColumns() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ProfileTable m_table;
    PrinterProfileModel* m_model;
};

// The picker; the chosen profile's number (an empty number counts as -1) and printer
// name, or -1 when cancelled. With a dialog responder installed it asks kind
// "frm_NyomtatoValaszt" with the rows as "number: name" items; an accepted answer's value
// is the chosen profile number.
int ChoosePrinterProfile(QString* printerName = nullptr, QWidget* parent = nullptr);
