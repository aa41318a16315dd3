/*
 * Edits one courier record in a form of length-capped text fields plus a courier checkbox. On OK
 * the fields are gathered into a CourierRecord for SaveCourier. The code field can be typed only
 * for a new record. After a successful save the code is kept for savedCode and the dialog accepts.
 * Otherwise the error is shown and the dialog stays open with the typed values.
 */
#include "couriers/tfrm_futar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

Tfrm_Futar::Tfrm_Futar(const CourierRecord& courier, bool isNew, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Futar"), Placement::Pos, EnterKey::NextField, parent),
      m_isNew(isNew)
{
    setWindowTitle(CourierText::EditorTitle);
    auto* form = new QFormLayout;
    // Each call creates a label and edit pair with object names, adds them as one form row and
    // returns the edit. The length argument caps the typed text, for example 10 characters for the
    // code and 5 for irsz.
    const auto field = [&](const char* name, const char* labelName, const char* caption, const QString& text, int length) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(length);
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setObjectName(QString::fromLatin1(labelName));
        form->addRow(label, edit);
        return edit;
    };
    m_futar = field("edFutar", "lblFutar", "kód", courier.futar, 10);
    m_nev = field("edFutarNev", "lblFutarNev", "név", courier.futar_nev, 25);
    m_megjegyzes = field("edMegjegyzes", "lblMegjegyzes", "megjegyzés", courier.megjegyzes, 40);
    m_irsz = field("edIrsz", "lblIrsz", "irsz.", courier.irsz, 5);
    m_varos = field("edVaros", "lblVaros", "város", courier.varos, 25);
    m_cim = field("edCim", "lblCim", "cím", courier.cim, 50);
    m_telefon = field("edTelefon", "lblTelefon", "telefon", courier.telefon, 25);
    m_rendszam = field("edRendszam", "lblRendszam", "gk.rendszám", courier.rendszam, 10);
    m_beosztas = field("edBeosztas", "lblBeosztas", "beosztás", courier.beosztas, 15);
    QFont bold = m_futar->font();
    bold.setBold(true);
    m_futar->setFont(bold);
    m_futar->setReadOnly(!isNew);
    m_nev->setMinimumWidth(AverageCharWidth(font()) * 40);
    for (QLineEdit* e : {m_nev, m_megjegyzes, m_varos, m_cim})
        CapitalizeFirst(e);
    m_ofutar = new QCheckBox(QStringLiteral("Futár?"), this);
    m_ofutar->setObjectName(QStringLiteral("cbOfutar"));
    m_ofutar->setChecked(courier.ofutar);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_ofutar);
    layout->addLayout(createOkCancel());
    // OK is not the default button, so with EnterKey::NextField the Enter key moves between fields
    // instead of saving.
    okButton()->setDefault(false);
    (isNew ? m_futar : m_nev)->setFocus();
}

void Tfrm_Futar::okClicked()
{
    CourierRecord c;
    c.futar = m_futar->text();
    c.futar_nev = m_nev->text();
    c.megjegyzes = m_megjegyzes->text();
    c.irsz = m_irsz->text();
    c.varos = m_varos->text();
    c.cim = m_cim->text();
    c.telefon = m_telefon->text();
    c.rendszam = m_rendszam->text();
    c.beosztas = m_beosztas->text();
    c.ofutar = m_ofutar->isChecked();
    // SaveCourier decides whether the record is valid. When focusCode is set, focus goes to the
    // code field, since that is the field at fault.
    const CourierSaveResult result = SaveCourier(c, m_isNew);
    if (!result.saved) {
        ShowError(result.message, this);
        if (result.focusCode)
            m_futar->setFocus();
        return;
    }
    // m_saved stays empty unless a save succeeded.
    m_saved = c.futar;
    accept();
}
