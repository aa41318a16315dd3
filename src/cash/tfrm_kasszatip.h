#pragma once
#include "cash/cash_book.h"
#include "foundation/ui/window_base.h"

class QCheckBox;
class QLineEdit;

// The type editor "Kassza típus": the name and whether it is an income type.
class Tfrm_KasszaTip : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_KasszaTip(const CashType& type, QWidget* parent = nullptr);
    int savedType() const { return m_type.kasszatip; }

protected:
    void okClicked() override;

private:
    CashType m_type;
    QLineEdit* m_name;
    QCheckBox* m_income;
};
