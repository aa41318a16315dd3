/*
 * Edits one cash type's name and income flag in a dialog. okClicked saves a copy of the type, and
 * only a successful save stores the returned number in m_type and accepts the dialog. So
 * savedType() is meaningful only after acceptance. A failed save shows the database message and
 * keeps the dialog open.
 */
#include "cash/tfrm_kasszatip.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/engine/sql_error.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

Tfrm_KasszaTip::Tfrm_KasszaTip(const CashType& type, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_KasszaTip"), Placement::Pos, EnterKey::NextField, parent),
      m_type(type)
{
    setWindowTitle(QStringLiteral("Kassza típus"));
    m_name = new QLineEdit(type.kasszatip_nev, this);
    m_name->setObjectName(QStringLiteral("edKasszatipNev"));
    // The field is one average character wider than the 25-character limit.
    m_name->setMaxLength(25);
    m_name->setMinimumWidth(AverageCharWidth(font()) * 26);
    CapitalizeFirst(m_name);
    m_income = new QCheckBox(QStringLiteral("Bevétel típus?"), this);
    m_income->setObjectName(QStringLiteral("cbBevet"));
    m_income->setChecked(type.isIncome());

    auto* form = new QFormLayout;
    auto* label = new QLabel(QStringLiteral("kassza típus"), this);
    label->setObjectName(QStringLiteral("lblKasszatipNev"));
    form->addRow(label, m_name);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_income);
    layout->addLayout(createOkCancel());
    // EnterKey::NextField is set, and OK is not the default button, so Enter in a field does not
    // act as pressing OK.
    okButton()->setDefault(false);
    m_name->setFocus();
}

void Tfrm_KasszaTip::okClicked()
{
    // The copy is saved, so m_type keeps its old number if the save throws.
    CashType type = m_type;
    type.kasszatip_nev = m_name->text();
    type.bevet = m_income->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
    try {
        m_type.kasszatip = SaveCashType(type);
    } catch (const SqlError& e) {
        ShowError(CashText::TypeSaveFailed + e.message(), this);
        return;
    }
    accept();
}
