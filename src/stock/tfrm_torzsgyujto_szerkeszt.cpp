/*
 * Edits one raw-material record. The text fields and the checkbox start from the record; category
 * and unit are picked in their own list windows and written straight into the kept copy, with
 * their names shown in labels. OK builds a copy from the fields and parses the three numbers. It
 * inserts when the id is negative and updates otherwise. Only after storing succeeds does the copy
 * replace the kept record and the dialog accept, so record() then holds the assigned id. The
 * current stock is shown read-only.
 */
#include "stock/tfrm_torzsgyujto_szerkeszt.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "stock/stock_window.h"
#include "stock/tfrm_torzskategoria.h"
#include "stock/tfrm_torzsme.h"

Tfrm_TorzsGyujto_Szerkeszt::Tfrm_TorzsGyujto_Szerkeszt(const GyujtoRecord& record, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_TorzsGyujto_Szerkeszt"), Placement::Pos, EnterKey::NextField, parent),
      m_record(record)
{
    setWindowTitle(QStringLiteral("Gyűjtő"));
    // Code is limited to 15 characters. okClicked uppercases the text again, whatever the edit
    // lets through.
    m_kod = NewUpperCaseEdit(record.gyujto_kod, this);
    m_kod->setObjectName(QStringLiteral("edKod"));
    m_kod->setMaxLength(15);
    m_nev = new QLineEdit(record.gyujto_nev, this);
    m_nev->setObjectName(QStringLiteral("edNev"));
    m_nev->setMaxLength(42);
    CapitalizeFirst(m_nev);
    m_kategoriaButton = new QPushButton(QStringLiteral("Kategória..."), this);
    m_kategoriaButton->setObjectName(QStringLiteral("btnKategoria"));
    m_kategoria = new QLabel(this);
    m_kategoria->setObjectName(QStringLiteral("lblKategoria"));
    m_mertButton = new QPushButton(QStringLiteral("Mértékegység..."), this);
    m_mertButton->setObjectName(QStringLiteral("btnMert"));
    m_mert = new QLabel(this);
    m_mert->setObjectName(QStringLiteral("lblMert"));
    m_minkeszlet = new QLineEdit(NumberEditText(record.minkeszlet), this);
    m_minkeszlet->setObjectName(QStringLiteral("edMinkeszlet"));
    m_afakulcs = new QLineEdit(NumberEditText(record.afakulcs), this);
    m_afakulcs->setObjectName(QStringLiteral("edAfakulcs"));
    m_ar = new QLineEdit(NumberEditText(record.ar), this);
    m_ar->setObjectName(QStringLiteral("edAr"));
    m_kelldb = new QCheckBox(QStringLiteral("Készlet követés"), this);
    m_kelldb->setObjectName(QStringLiteral("cbKelldb"));
    m_kelldb->setChecked(record.kelldb);
    m_db = new QLabel(FormatFloat(QStringLiteral("### ### ##0.00"), record.db), this);
    m_db->setObjectName(QStringLiteral("lblDb"));
    // Both name lookups run in one guarded block. A failure leaves the label not yet filled empty,
    // and the dialog still opens.
    Guarded(this, [this] {
        m_kategoria->setText(KategoriaName(m_record.kategoria));
        m_mert->setText(MertName(m_record.mert));
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("gyűjtő kód"), m_kod);
    form->addRow(QStringLiteral("megnevezés"), m_nev);
    // The choosing buttons stand in the label column, so each button sits beside the name it sets.
    form->addRow(m_kategoriaButton, m_kategoria);
    form->addRow(m_mertButton, m_mert);
    form->addRow(QStringLiteral("minimum készlet"), m_minkeszlet);
    form->addRow(QStringLiteral("áfakulcs"), m_afakulcs);
    form->addRow(QStringLiteral("besz.ár (bruttó)"), m_ar);
    form->addRow(QString(), m_kelldb);
    form->addRow(QStringLiteral("jelenlegi készlet"), m_db);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(createOkCancel());
    connect(m_kategoriaButton, &QPushButton::clicked, this, &Tfrm_TorzsGyujto_Szerkeszt::chooseKategoria);
    connect(m_mertButton, &QPushButton::clicked, this, &Tfrm_TorzsGyujto_Szerkeszt::chooseMert);
    m_kod->setFocus();
}

// The current category is passed as the starting position. A -1 result, closed without a choice,
// leaves category and label unchanged. Focus moves on to the unit button either way, following the
// form order.
void Tfrm_TorzsGyujto_Szerkeszt::chooseKategoria()
{
    const int id = ChooseKategoria(FieldInt(m_record.kategoria, -1), this);
    if (id >= 0) {
        m_record.kategoria = id;
        Guarded(this, [&] { m_kategoria->setText(KategoriaName(id)); });
    }
    m_mertButton->setFocus();
}

void Tfrm_TorzsGyujto_Szerkeszt::chooseMert()
{
    // Same as the category choice, with focus moving on to the minimum-stock field.
    const int id = ChooseMert(FieldInt(m_record.mert, -1), this);
    if (id >= 0) {
        m_record.mert = id;
        Guarded(this, [&] { m_mert->setText(MertName(id)); });
    }
    m_minkeszlet->setFocus();
}

// Works on a copy so m_record stays as it was when storing fails. A new record's id then stays
// negative, and the next OK tries the insert again.
void Tfrm_TorzsGyujto_Szerkeszt::okClicked()
{
    GyujtoRecord r = m_record;
    r.gyujto_kod = m_kod->text().toUpper();
    r.gyujto_nev = m_nev->text();
    r.kelldb = m_kelldb->isChecked();
    // The first number that cannot be read stops OK, the later fields are not read, and nothing is
    // stored.
    if (!ReadNumberEdit(m_minkeszlet, &r.minkeszlet, this) || !ReadNumberEdit(m_afakulcs, &r.afakulcs, this) ||
        !ReadNumberEdit(m_ar, &r.ar, this))
        return;
    try {
        if (r.gyujto < 0)
            r.gyujto = InsertGyujto(r);
        else
            UpdateGyujto(r);
        m_record = r;
        accept();
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
    }
}
