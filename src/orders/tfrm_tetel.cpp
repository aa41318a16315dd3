/*
 * Asks the quantity and the extra of an order line, either through the Tfrm_Tetel dialog or, when
 * a DialogResponder is installed, through an answer to a request that describes the same fields.
 * Both paths read the item's extras with ItemExtrasSql and the customer's previous extra with
 * PreviousExtra, and treat a blank previous extra as none. The dialog shows the price only; it
 * fills the extras combo and offers the previous extra on a button that copies it into the combo.
 * On OK it keeps the quantity only when ParseQuantity accepts the text.
 */
#include "orders/tfrm_tetel.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/item_lookup.h"

namespace {

// Copies the base font and multiplies its point size. For example, a 10 pt base gives a 20 pt bold
// title at 2.0 and 16 pt fields at 1.6.
QFont Scaled(const QFont& base, double factor, bool bold)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

// The extras a responder is shown: what the combo would list.
QStringList ExtrasOffered(const QString& cikkszam)
{
    // Runs the same statement that fills the dialog's combo and collects the first column of every
    // row as text.
    Query q(HelperConnection());
    q.setSql(ItemExtrasSql(cikkszam));
    q.open();
    QStringList extras;
    for (int row = 0; row < q.rowCount(); ++row)
        extras << FieldText(q.value(row, 0));
    return extras;
}

}  // namespace

bool EditLine(int ugyfel, const QString& cikkszam, int* db, int ar, const QString& name, QString* extra, QWidget* parent)
{
    if (DialogResponder::current()) {
        QStringList extras;
        QString previous;
        // Both reads run inside Guarded. A failure returns false before the responder is asked, so
        // *db and *extra are left as they were.
        if (!Guarded(parent, [&] {
                extras = ExtrasOffered(cikkszam);
                previous = PreviousExtra(ugyfel, cikkszam);
            }))
            return false;
        // A whitespace-only previous extra becomes empty, just as the dialog hides its button in
        // that case.
        if (previous.trimmed().isEmpty())
            previous.clear();
        // A null db is shown as 0 here, whereas the dialog path starts from 1.
        const QVariantMap shown{{QStringLiteral("cikkszam"), cikkszam},
                                {QStringLiteral("ugyfel"), ugyfel},
                                {QStringLiteral("db"), db ? *db : 0},
                                {QStringLiteral("ar"), ar},
                                {QStringLiteral("legutobb"), previous}};
        DialogAnswer answer;
        AskResponder({QStringLiteral("frm_Tetel"), QStringLiteral("Tétel megadás"), name, extras, shown}, &answer);
        if (!answer.accepted)
            return false;
        const QVariantMap given = answer.value.toMap();
        // db changes only when the answer carries "db". extra is always written, and becomes an
        // empty string when the answer has no "extra".
        if (db && given.contains(QStringLiteral("db")))
            *db = given.value(QStringLiteral("db")).toInt();
        if (extra)
            *extra = given.value(QStringLiteral("extra")).toString();
        return true;
    }
    Tfrm_Tetel window(parent ? parent : QApplication::activeWindow());
    // A failed open or a cancel returns false and leaves both outputs untouched.
    if (!window.open(ugyfel, cikkszam, db ? *db : 1, ar, name) || window.exec() != QDialog::Accepted)
        return false;
    if (db)
        *db = window.quantity();
    if (extra)
        *extra = window.extra();
    return true;
}

Tfrm_Tetel::Tfrm_Tetel(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Tetel"), Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Tétel megadás"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTetel"));
    m_title->setFont(Scaled(font(), 2.0, true));
    m_title->setMinimumWidth(AverageCharWidth(m_title->font()) * 24);

    const QFont large = Scaled(font(), 1.6, false);
    m_db = new QLineEdit(this);
    m_db->setObjectName(QStringLiteral("edMennyiseg"));
    m_db->setAlignment(Qt::AlignCenter);
    m_db->setFont(large);
    m_price = new QLineEdit(this);
    m_price->setObjectName(QStringLiteral("edAr"));
    m_price->setAlignment(Qt::AlignCenter);
    m_price->setFont(large);
    // The price is read-only and never takes focus, so Tab and the Enter-to-next-field handling
    // skip it.
    m_price->setReadOnly(true);
    m_price->setFocusPolicy(Qt::NoFocus);
    m_extra = new QComboBox(this);
    m_extra->setObjectName(QStringLiteral("cbExtra"));
    // The combo is editable, but NoInsert keeps typed text out of its list. extra() reads
    // currentText, so typed text still counts.
    m_extra->setEditable(true);
    m_extra->setInsertPolicy(QComboBox::NoInsert);
    m_extra->setFont(large);
    m_extra->setMinimumWidth(AverageCharWidth(large) * 34);
    m_previousButton = new QPushButton(this);
    m_previousButton->setObjectName(QStringLiteral("btnLegutobb"));
    // With autoDefault off, the button does not become the default when it takes focus, so Enter
    // keeps its dialog-wide meaning.
    m_previousButton->setAutoDefault(false);
    m_previousButton->setMinimumWidth(AverageCharWidth(font()) * 40);
    // Copies the previous extra into the combo's edit text, where the user can still change it
    // before OK.
    connect(m_previousButton, &QPushButton::clicked, this, [this] {
        m_extra->setEditText(m_previous);
        m_extra->setFocus();
    });

    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* fields = new QGridLayout;
    fields->addWidget(label(QStringLiteral("Mennyiség"), "lblMennyiseg"), 0, 0);
    fields->addWidget(m_db, 0, 1);
    fields->addWidget(label(QStringLiteral("Ár"), "lblAr"), 1, 0);
    fields->addWidget(m_price, 1, 1);
    fields->addWidget(label(QStringLiteral("Extra"), "lblExtra"), 2, 0);
    fields->addWidget(m_extra, 2, 1);
    fields->addWidget(label(QStringLiteral("Extra legutóbb:"), "lblLegutobb"), 3, 0);
    fields->addWidget(m_previousButton, 3, 1);
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addSpacing(6);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addLayout(createOkCancel());
    // Tab runs from quantity to extra, the previous-extra button, OK and Cancel. The price field
    // is left out because it takes no focus.
    setTabOrder(m_db, m_extra);
    setTabOrder(m_extra, m_previousButton);
    setTabOrder(m_previousButton, okButton());
    setTabOrder(okButton(), cancelButton());
}

bool Tfrm_Tetel::open(int ugyfel, const QString& cikkszam, int db, int ar, const QString& name)
{
    m_db->setText(QString::number(db));
    // The price is only formatted for display; nothing reads it back.
    m_price->setText(FormatFloat(QStringLiteral("### ### ##0"), ar));
    m_title->setText(QStringLiteral("  ") + name);
    // clearEditText keeps the combo from showing the first listed extra as if it had been chosen.
    if (!Guarded(parentWidget(), [&] {
            FillCombo(m_extra, ItemExtrasSql(cikkszam));
            m_extra->clearEditText();
            m_previous = PreviousExtra(ugyfel, cikkszam);
        }))
        return false;
    // A blank previous extra hides the button, and previousExtra() then returns an empty string.
    if (m_previous.trimmed().isEmpty()) {
        m_previous.clear();
        m_previousButton->hide();
    } else {
        // "&" in an extra is text, not a mnemonic.
        m_previousButton->setText(QString(m_previous).replace(QLatin1Char('&'), QStringLiteral("&&")));
        m_previousButton->show();
    }
    return true;
}

QString Tfrm_Tetel::extra() const
{
    return m_extra->currentText();
}

void Tfrm_Tetel::okClicked()
{
    // Invalid text shows an error and keeps the dialog open with the quantity selected. m_quantity
    // changes only on valid input.
    const std::optional<int> quantity = ParseQuantity(m_db->text());
    if (!quantity) {
        ShowError(QStringLiteral("Érvénytelen érték megadás"), this);
        m_db->selectAll();
        m_db->setFocus();
        return;
    }
    m_quantity = *quantity;
    accept();
}

void Tfrm_Tetel::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    // Selecting after the base showEvent means the first keystroke replaces the starting quantity.
    m_db->selectAll();
    m_db->setFocus();
}
