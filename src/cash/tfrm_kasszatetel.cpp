/*
 * Edits one cash entry of a given type, dated the day the form opens. Only the amount field that
 * fits the type is enabled. okClicked parses that field and appends the entry through
 * AppendCashEntry, so the entry is already in the cash book when the dialog is accepted.
 */
#include "cash/tfrm_kasszatetel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

Tfrm_KasszaTetel::Tfrm_KasszaTetel(const CashType& type, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_KasszaTetel"), Placement::Pos, EnterKey::NextField, parent),
      m_type(type),
      m_datum(Clock::Today())
{
    setWindowTitle(QStringLiteral("Kassza tétel szerkesztés"));
    // Read-only fields take no focus, so moving between fields skips the date and the type.
    const auto edit = [this](const char* name, const QString& text, bool readOnly) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(readOnly);
        if (readOnly)
            e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    auto* datum = edit("edDatum", ShortDateText(m_datum), true);
    auto* tipus = edit("edTipus", type.kasszatip_nev, true);
    m_bevetel = edit("edBevetel", QString(), false);
    m_kiadas = edit("edKiadas", QString(), false);
    m_bevetel->setAlignment(Qt::AlignRight);
    m_kiadas->setAlignment(Qt::AlignRight);
    m_szoveg = edit("edSzoveg", QString(), false);
    m_szoveg->setMaxLength(40);
    m_szoveg->setMinimumWidth(AverageCharWidth(font()) * 40);
    CapitalizeFirst(m_szoveg);

    auto* form = new QFormLayout;
    const auto row = [&](const char* name, const QString& caption, QLineEdit* field) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        form->addRow(label, field);
        return label;
    };
    row("lblDatum", QStringLiteral("dátum"), datum);
    row("lblTipus", QStringLiteral("típus"), tipus);
    QLabel* bevetelLabel = row("lblBevetel", QStringLiteral("bevétel"), m_bevetel);
    QLabel* kiadasLabel = row("lblKiadas", QStringLiteral("kiadás"), m_kiadas);
    row("lblSzoveg", QStringLiteral("szöveg"), m_szoveg);
    // An income has no expense and an expense no income.
    const bool income = type.isIncome();
    m_kiadas->setEnabled(!income);
    kiadasLabel->setEnabled(!income);
    m_bevetel->setEnabled(income);
    bevetelLabel->setEnabled(income);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());
    // OK is not the default button, so Enter is left to move to the next field.
    okButton()->setDefault(false);
    (income ? m_bevetel : m_kiadas)->setFocus();
}

void Tfrm_KasszaTetel::okClicked()
{
    // Once an entry has been written, OK only closes, so the same form never appends twice.
    if (m_appended.kassza >= 0) {  // a second press of OK
        accept();
        return;
    }
    // The amount of the unused side stays 0.
    CashEntry entry{m_datum, m_type.kasszatip, 0, 0, m_szoveg->text()};
    QLineEdit* amount = m_type.isIncome() ? m_bevetel : m_kiadas;
    // An income type parses into bevetel and an expense into kiadas; "2 500" in an expense gives
    // kiadas 2500.
    if (!ParseAmount(amount->text(), m_type.isIncome() ? &entry.bevetel : &entry.kiadas)) {
        ShowError(CashText::BadAmount, this);
        amount->setFocus();
        return;
    }
    // When the append fails, m_appended keeps kassza -1 and the form stays open for another try.
    if (Guarded(this, [&] { m_appended = AppendCashEntry(entry); }))
        accept();
}
