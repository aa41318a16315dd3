/*
 * Builds the modal editor for one price-list item, the second step after the price list opens it
 * for a new or existing entry. It works on a copy of the item, so fields the form does not show
 * carry through unchanged, and it keeps the original code as the key for updates. The printer
 * profile is changed only through the choose and clear buttons, which write m_item.nyomtato
 * directly. okClicked checks the price, copies the fields into the item and inserts or updates it.
 * Only after a successful store does it adopt the stored item and accept.
 */
#include "stock/tfrm_cikkszamszerkeszt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "printing/printer_profile.h"
#include "printing/tfrm_nyomtatovalaszt.h"
#include "stock/stock_common.h"
#include "stock/stock_window.h"

namespace {

// autoDefault is off so pressing Enter in the form does not trigger these small buttons.
QPushButton* SmallButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// m_originalCode keeps the code the item had on entry, so UpdatePriceItem can find the row even
// when the user changes the code.
Tfrm_CikkszamSzerkeszt::Tfrm_CikkszamSzerkeszt(const PriceItem& item, bool isNew, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_CikkszamSzerkeszt"), Placement::Pos, EnterKey::NextField, parent),
      m_item(item),
      m_originalCode(item.cikkszam),
      m_isNew(isNew)
{
    setWindowTitle(PriceListText::Title);
    // Codes are entered in upper case and at most 10 characters; okClicked upper-cases them again
    // after trimming.
    m_kod = NewUpperCaseEdit(item.cikkszam, this);
    m_kod->setObjectName(QStringLiteral("edKod"));
    m_kod->setMaxLength(10);
    QFont bold = m_kod->font();
    bold.setBold(true);
    m_kod->setFont(bold);
    m_nev = new QLineEdit(item.cikkszam_nev, this);
    m_nev->setObjectName(QStringLiteral("edNev"));
    m_nev->setMaxLength(30);
    CapitalizeFirst(m_nev);
    m_tipus = new QComboBox(this);
    m_tipus->setObjectName(QStringLiteral("cbTipus"));
    m_tipus->setEditable(true);
    // The type list offers the distinct existing types. Guarded lets the dialog open even if that
    // query fails, and the item's type is set afterwards so it shows even when new.
    Guarded(this, [this] { FillCombo(m_tipus, QStringLiteral("SELECT DISTINCT tipus FROM cikkszam ORDER BY 1;")); });
    m_tipus->setEditText(item.tipus);
    m_tipus->lineEdit()->setMaxLength(10);
    // The price is edited as plain integer text; okClicked parses it back.
    m_ar = new QLineEdit(QString::number(item.ar), this);
    m_ar->setObjectName(QStringLiteral("edAr"));
    QFont large = bold;
    large.setPointSizeF(bold.pointSizeF() * 1.6);
    m_ar->setFont(large);
    m_aktiv = new QCheckBox(QStringLiteral("Rendelhető?"), this);
    m_aktiv->setObjectName(QStringLiteral("cbAktiv"));
    m_aktiv->setChecked(item.aktiv);
    m_vankedv = new QCheckBox(QStringLiteral("Van kedvezmény?"), this);
    m_vankedv->setObjectName(QStringLiteral("cbVankedv"));
    m_vankedv->setChecked(item.vankedv);
    m_nyomtato = new QLineEdit(this);
    m_nyomtato->setObjectName(QStringLiteral("edNyomtato"));
    // Read-only: the printer shown is always the one set by showPrinter, choosePrinter or
    // clearPrinter.
    m_nyomtato->setReadOnly(true);
    m_nyomtato->setMinimumWidth(AverageCharWidth(font()) * 30);
    m_gongyoleg = NewUpperCaseEdit(item.gongyoleg, this);
    m_gongyoleg->setObjectName(QStringLiteral("edGongyoleg"));
    m_gongyoleg->setMaxLength(10);

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_nyomtato, 1);
    QPushButton* choosePrinter = SmallButton(QStringLiteral("btnNyomtato"), QStringLiteral("..."), this);
    QPushButton* clearPrinter = SmallButton(QStringLiteral("btnNyomtatoTorol"), QStringLiteral("X"), this);
    printerRow->addWidget(choosePrinter);
    printerRow->addWidget(clearPrinter);
    auto* packagingRow = new QHBoxLayout;
    packagingRow->addWidget(m_gongyoleg, 1);
    QPushButton* choosePackaging = SmallButton(QStringLiteral("btnGongyoleg"), QStringLiteral("..."), this);
    QPushButton* clearPackaging = SmallButton(QStringLiteral("btnGongyolegTorol"), QStringLiteral("X"), this);
    packagingRow->addWidget(choosePackaging);
    packagingRow->addWidget(clearPackaging);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kód"), m_kod);
    form->addRow(QStringLiteral("Tétel név"), m_nev);
    form->addRow(QStringLiteral("Típus"), m_tipus);
    form->addRow(QStringLiteral("Ár"), m_ar);
    form->addRow(QString(), m_aktiv);
    form->addRow(QString(), m_vankedv);
    form->addRow(QStringLiteral("Rendelés felvételekor nyomtatás"), printerRow);
    form->addRow(QStringLiteral("Göngyöleg"), packagingRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());

    connect(choosePrinter, &QPushButton::clicked, this, &Tfrm_CikkszamSzerkeszt::choosePrinter);
    connect(clearPrinter, &QPushButton::clicked, this, &Tfrm_CikkszamSzerkeszt::clearPrinter);
    connect(choosePackaging, &QPushButton::clicked, this, &Tfrm_CikkszamSzerkeszt::choosePackaging);
    connect(clearPackaging, &QPushButton::clicked, this, [this] { m_gongyoleg->clear(); });
    showPrinter();
    m_kod->setFocus();
}

// Shows the profile's name only when the number is positive and the profile loads. A number of 0
// or -1, or a failed load, shows the no-printing text.
void Tfrm_CikkszamSzerkeszt::showPrinter()
{
    TNyomtato profile;
    if (m_item.nyomtato > 0 && LoadPrinterProfile(m_item.nyomtato, &profile))
        m_nyomtato->setText(profile.nyomtato_nev);
    else
        m_nyomtato->setText(PriceListText::NoPrinting);
}

void Tfrm_CikkszamSzerkeszt::choosePrinter()
{
    QString name;
    // A negative number means the choice was cancelled, and both m_item and the label stay
    // unchanged.
    const int number = ChoosePrinterProfile(&name, this);
    if (number < 0)
        return;
    m_item.nyomtato = number;
    m_nyomtato->setText(name);
}

void Tfrm_CikkszamSzerkeszt::clearPrinter()
{
    // -1 marks "no printer", which showPrinter's positive-number test shows as the no-printing
    // text.
    m_item.nyomtato = -1;
    m_nyomtato->setText(PriceListText::NoPrinting);
}

void Tfrm_CikkszamSzerkeszt::choosePackaging()
{
    ItemRecord chosen;
    // The picker starts from the current packaging code. Only its code is copied, and the field
    // keeps its text on cancel.
    if (PickItem(m_gongyoleg->text(), &chosen, this))
        m_gongyoleg->setText(chosen.cikkszam);
}

void Tfrm_CikkszamSzerkeszt::okClicked()
{
    bool ok = false;
    // The price must be a whole number after trimming: "1500" passes, while "15.5" or an empty
    // field fails to parse and keeps the dialog open with focus on the price.
    const qlonglong price = m_ar->text().trimmed().toLongLong(&ok);
    if (!ok) {
        ShowError(QStringLiteral("Nem megfelelő érték."), this);
        m_ar->setFocus();
        return;
    }
    // A parsed price can still be refused by StockValueRefusal, whose message is shown as given.
    if (const QString refusal = StockValueRefusal(double(price)); !refusal.isEmpty()) {
        ShowError(refusal, this);
        m_ar->setFocus();
        return;
    }
    // The copy keeps the fields the form does not show, such as cikkazon and nyomtato. Code and
    // packaging are trimmed and upper-cased the same way.
    PriceItem item = m_item;
    item.cikkszam = m_kod->text().trimmed().toUpper();
    item.cikkszam_nev = m_nev->text();
    item.tipus = m_tipus->currentText();
    item.ar = int(price);
    item.aktiv = m_aktiv->isChecked();
    item.vankedv = m_vankedv->isChecked();
    item.gongyoleg = m_gongyoleg->text().trimmed().toUpper();
    ItemStoreResult result;
    // On insert the new id is written into item.cikkazon. On update the row is found by the
    // original code, so a renamed item keeps its row.
    if (m_isNew)
        result = InsertPriceItem(item, &item.cikkazon);
    else
        result = UpdatePriceItem(m_originalCode, item);
    // On failure the dialog stays open and m_item is not changed, so the user can correct the form
    // and retry.
    if (!result.stored) {
        ShowError(result.message, this);
        return;
    }
    // m_item takes the stored values, so the caller reads the saved code, as the price list does
    // when it repositions.
    m_item = item;
    accept();
}
