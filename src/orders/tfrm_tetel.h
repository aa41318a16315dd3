#pragma once
#include "foundation/ui/window_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks the quantity and the extra of an order line. True on OK with *db and *extra set;
// a cancel leaves them. The price is only shown. Without a window when a dialog responder
// is installed: kind "frm_Tetel", the item name as text, the extras offered as items and
// as value a map {"cikkszam", "ugyfel", "db", "ar", "legutobb"}; an accepted answer's
// value is a map {"db", "extra"}.
bool EditLine(int ugyfel, const QString& cikkszam, int* db, int ar, const QString& name, QString* extra,
              QWidget* parent = nullptr);

// The line editor.
class Tfrm_Tetel : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Tetel(QWidget* parent = nullptr);

    // Fills the fields, the extras ever given for the item and the customer's previous
    // extra. False when a statement failed (shown).
    bool open(int ugyfel, const QString& cikkszam, int db, int ar, const QString& name);

    // After OK.
    int quantity() const { return m_quantity; }
    QString extra() const;
    // The previous extra the button carries; empty when the button is hidden.
    QString previousExtra() const { return m_previous; }

    QLabel* titleLabel() const { return m_title; }
    QLineEdit* quantityEdit() const { return m_db; }
    QLineEdit* priceEdit() const { return m_price; }
    QComboBox* extraCombo() const { return m_extra; }
    QPushButton* previousButton() const { return m_previousButton; }

protected:
    void okClicked() override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_title;
    QLineEdit* m_db;
    QLineEdit* m_price;
    QComboBox* m_extra;
    QPushButton* m_previousButton;
    QString m_previous;
    int m_quantity = 0;
};
