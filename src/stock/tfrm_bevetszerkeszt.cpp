/*
 * Builds the modal editor for a stock document's date and partner, and the EditDocumentHeader
 * function that runs it. The constructor loads the partner list into an editable combo and shows
 * the document number and booked flag read-only. datum() and ugyfel() read the edited values back
 * after OK. EditDocumentHeader either lets a registered dialog responder answer or runs the dialog
 * itself, and writes the results through its pointers only on acceptance.
 */
#include "stock/tfrm_bevetszerkeszt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/core/format.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/widget_helpers.h"
#include "stock/stock_documents.h"

Tfrm_BevetSzerkeszt::Tfrm_BevetSzerkeszt(const QDate& datum, const QString& ugyfel, int mozgaz, bool konyvelve, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_BevetSzerkeszt"), Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Bevét szerkesztése"));
    // The document number is only displayed, formatted with the five-digit mask; nothing reads it
    // back.
    auto* number = new QLabel(FormatFloat(QStringLiteral("00000"), mozgaz), this);
    number->setObjectName(QStringLiteral("lblMozgaz"));
    m_datum = new QDateEdit(datum, this);
    m_datum->setObjectName(QStringLiteral("dtDatum"));
    m_datum->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    m_ugyfel = new QComboBox(this);
    m_ugyfel->setObjectName(QStringLiteral("cbUgyfel"));
    m_ugyfel->setEditable(true);
    m_ugyfel->setMinimumWidth(AverageCharWidth(font()) * 40);
    // The list is filled inside Guarded so a failing partner query still opens the dialog. The
    // given partner is set afterwards so the field shows it even when it is not in the list.
    Guarded(this, [this] { FillCombo(m_ugyfel, PartnerListSql()); });
    m_ugyfel->setEditText(ugyfel);
    m_ugyfel->lineEdit()->setMaxLength(50);
    CapitalizeFirst(m_ugyfel);
    auto* booked = new QCheckBox(QStringLiteral("Könyvelve"), this);
    booked->setObjectName(QStringLiteral("cbKonyvelve"));
    booked->setChecked(konyvelve);
    // The booked flag is display-only; the dialog has no getter for it, so it never changes what
    // the caller stores.
    booked->setEnabled(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("bizonylat"), number);
    form->addRow(QStringLiteral("dátum"), m_datum);
    form->addRow(QStringLiteral("ügyfél"), m_ugyfel);
    form->addRow(QString(), booked);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());
    m_datum->setFocus();
}

QDate Tfrm_BevetSzerkeszt::datum() const
{
    return m_datum->date();
}

QString Tfrm_BevetSzerkeszt::ugyfel() const
{
    return m_ugyfel->currentText();
}

bool EditDocumentHeader(QDate* datum, QString* ugyfel, int mozgaz, bool konyvelve, QWidget* parent)
{
    // With a responder installed no widget is built. The answer's value must be a two-element list
    // to replace date and partner.
    if (DialogResponder::current()) {
        DialogAnswer answer;
        AskResponder({QStringLiteral("frm_BevetSzerkeszt"),
                      QStringLiteral("Bevét szerkesztése"),
                      QString(),
                      {},
                      QVariantList{*datum, *ugyfel}},
                     &answer);
        if (!answer.accepted)
            return false;
        const QVariantList values = answer.value.toList();
        // An accepted answer of any other shape still returns true, with *datum and *ugyfel left
        // as they were.
        if (values.size() == 2) {
            *datum = values[0].toDate();
            *ugyfel = values[1].toString();
        }
        return true;
    }
    // Without a responder the dialog runs modally. Cancel returns false before either pointer is
    // written.
    Tfrm_BevetSzerkeszt dialog(*datum, *ugyfel, mozgaz, konyvelve, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *datum = dialog.datum();
    *ugyfel = dialog.ugyfel();
    return true;
}
