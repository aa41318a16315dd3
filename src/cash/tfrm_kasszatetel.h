#pragma once
#include "cash/cash_book.h"
#include "foundation/ui/window_base.h"

class QLabel;
class QLineEdit;

// The entry editor "Kassza tétel szerkesztés" of a new income or expense of the type: the
// day (today) and the type read-only, the amount and the text. OK appends the entry by the
// balance rule; until then nothing is written.
class Tfrm_KasszaTetel : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_KasszaTetel(const CashType& type, QWidget* parent = nullptr);
    // The entry OK wrote; kassza -1 before.
    AppendedCashEntry appended() const { return m_appended; }

protected:
    void okClicked() override;

private:
    CashType m_type;
    QDate m_datum;
    QLineEdit* m_bevetel;
    QLineEdit* m_kiadas;
    QLineEdit* m_szoveg;
    AppendedCashEntry m_appended;
};
