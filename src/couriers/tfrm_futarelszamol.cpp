/*
 * Lets the operator enter a courier's pay against a draft and then settles it through
 * SettleCourier. The event filter watches the editable fields, and leaving any of them recomputes
 * leadando from the draft turnover. m_leadandoTyped keeps a leadando typed last from being
 * overwritten at OK. okClicked parses every amount, calls SettleCourier and keeps the outcome, so
 * an OK after a successful settlement only closes the dialog.
 */
#include "couriers/tfrm_futarelszamol.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cash/cash_book.h"
#include "foundation/core/format.h"
#include "foundation/ui/messages.h"

namespace {
// Text that ParseAmount refuses counts as 0 here, so leadando can be shown before every pay field
// is filled. OK parses the fields again and rejects such text.
double AmountOr0(const QLineEdit* edit)
{
    double value = 0;
    return ParseAmount(edit->text(), &value) ? value : 0;
}

// leadando may be negative when the pay is more than the turnover.
bool ParseSigned(const QString& text, double* value)
{
    // A leading minus is stripped and the rest is parsed as an amount, so "-1500" gives -1500. A
    // minus anywhere else is left to ParseAmount.
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('-')))
        return ParseAmount(trimmed, value);
    if (!ParseAmount(trimmed.mid(1), value))
        return false;
    *value = -*value;
    return true;
}
}  // namespace

// m_draft is a reference, so the draft must outlive the dialog. SettleCourier sets its futarszamol
// through this reference.
Tfrm_FutarElszamol::Tfrm_FutarElszamol(SettlementDraft& draft, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_FutarElszamol"), Placement::Pos, EnterKey::NextField, parent),
      m_draft(draft)
{
    setWindowTitle(SettlementText::EditorTitle);
    auto* form = new QFormLayout;
    // Read-only fields take no focus, so moving to the next field skips them. Only the editable
    // fields get the event filter.
    const auto field = [&](const char* name, const char* caption, const QString& text, bool readOnly) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        if (readOnly)
            edit->setFocusPolicy(Qt::NoFocus);
        else
            edit->installEventFilter(this);
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(2));
        form->addRow(label, edit);
        return edit;
    };
    const QString money = kMoneyFormat;
    field("edFutar", "kód", draft.futar, true);
    field("edFutarNev", "futár", draft.futar_nev, true);
    field("edDatum", "dátum", FormatDateMask(QStringLiteral("yyyy.mm.dd"), draft.datum), true);
    field("edForgalom", "forgalom", FormatFloat(money, draft.forgalom), true)->setAlignment(Qt::AlignRight);
    field("edCimek", "címek száma", QString::number(draft.cimek), true)->setAlignment(Qt::AlignRight);
    m_napidij = field("edNapidij", "napidíj", QString(), false);
    m_cimpenz = field("edCimpenz", "címpénz", QString(), false);
    m_kiszallas = field("edKiszallas", "kiszállás", QString(), false);
    m_jegy = field("edJegy", "étkezési jegy", QString(), false);
    // leadando starts at the whole turnover, which is what Leadando gives when no pay is entered.
    m_leadando = field("edLeadando", "leadandó", FormatFloat(money, draft.forgalom), false);
    for (QLineEdit* e : {m_napidij, m_cimpenz, m_kiszallas, m_jegy, m_leadando})
        e->setAlignment(Qt::AlignRight);
    // textEdited fires on user edits but not on the setText in recompute, so only typing sets the
    // flag.
    connect(m_leadando, &QLineEdit::textEdited, this, [this] { m_leadandoTyped = true; });
    QFont bold = m_leadando->font();
    bold.setBold(true);
    m_leadando->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());
    okButton()->setDefault(false);
    m_napidij->setFocus();
}

bool Tfrm_FutarElszamol::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving any editable field, a hand-typed leadando included, puts the computed one back.
    if (event->type() == QEvent::FocusOut && (watched == m_napidij || watched == m_cimpenz || watched == m_kiszallas ||
                                              watched == m_jegy || watched == m_leadando))
        recompute();
    // The event is passed on to the base filter, not consumed.
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_FutarElszamol::recompute()
{
    m_leadando->setText(FormatFloat(kMoneyFormat, Leadando(m_draft.forgalom, AmountOr0(m_napidij), AmountOr0(m_cimpenz),
                                                           AmountOr0(m_kiszallas))));
    m_leadandoTyped = false;
}

void Tfrm_FutarElszamol::okClicked()
{
    // m_busy blocks a second OK while SettleCourier is still running.
    if (m_busy)
        return;
    if (m_outcome.done) {  // a second press: settled already
        accept();
        return;
    }
    // OK straight from a pay field (Ctrl+Enter) counts as leaving it; a leadando typed last
    // stays as typed.
    if (!m_leadandoTyped)
        recompute();
    SettlementPay pay;
    const std::pair<QLineEdit*, double*> amounts[] = {{m_napidij, &pay.napidij},
                                                      {m_cimpenz, &pay.cimpenz},
                                                      {m_kiszallas, &pay.kiszallas},
                                                      {m_jegy, &pay.jegy}};
    // The first field that fails to parse gets the error and the focus, and nothing is settled.
    for (const auto& [edit, value] : amounts)
        if (!ParseAmount(edit->text(), value)) {
            ShowError(CashText::BadAmount, this);
            edit->setFocus();
            return;
        }
    if (!ParseSigned(m_leadando->text(), &pay.leadando)) {
        ShowError(CashText::BadAmount, this);
        m_leadando->setFocus();
        return;
    }
    m_busy = true;
    okButton()->setEnabled(false);
    // A successful settlement marks m_draft, and callers read the kept outcome through outcome().
    m_outcome = SettleCourier(m_draft, pay);
    m_busy = false;
    okButton()->setEnabled(true);
    // On failure the dialog stays open with the entered values, so the operator can try again.
    if (!m_outcome.done) {
        ShowError(m_outcome.message, this);
        return;
    }
    accept();
}
