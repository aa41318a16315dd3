/*
 * A settings dialog that edits two stores side by side: the folder's settings row from
 * ReadBeallitRow and the program-wide Beall settings. The constructor reads the row and the cash
 * types before building the pages, because the page builders seed their widgets from m_row and
 * m_cashTypes. okClicked first checks the two promotion numbers and then saves the row through
 * SaveBeallitRow. Only when that save succeeds does it copy the widgets into Beall, accept the
 * dialog and ask for a restart. A failed check or save leaves Beall untouched and the dialog open
 * with its edits. EditSettings runs the dialog modally.
 */
#include "admin/tfrm_beallit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/core/settings.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"
#include "orders/tfrm_cikkszamvalaszt.h"

namespace {
QString Flag(const QCheckBox* box)
{
    // The row stores flags as "I" when checked and "N" when not.
    return box->isChecked() ? QStringLiteral("I") : QStringLiteral("N");
}

QString NumberText(const QVariant& v)
{
    // A NULL or invalid number shows as empty text; a stored 1500 shows as "1500".
    return v.isValid() && !v.isNull() ? QString::number(v.toInt()) : QString();
}
}  // namespace

Tfrm_Beallit::Tfrm_Beallit(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_Beallit"), Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle(QStringLiteral("Rendszerbeállítások"));
    // 1. The row of the open folder; 2. the file settings from Beall.
    m_row = ReadBeallitRow();
    m_cashTypes = ReadCashTypes();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcBeallit"));
    m_pages->addTab(systemPage(), QStringLiteral("Rendszer"));
    m_pages->addTab(databasePage(), QStringLiteral("Adatbázis"));
    m_pages->addTab(printingPage(), QStringLiteral("Nyomtatás"));
    m_pages->addTab(promotionPage(), QStringLiteral("Akció"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(createOkCancel());
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {
template <class W>
W* Named(W* widget, const char* name)
{
    // Sets the object name and returns the same widget, so creating and naming fit in one
    // expression.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* Box(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* b = Named(new QCheckBox(text, parent), name);
    b->setChecked(checked);
    return b;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text, int maxLength)
{
    auto* e = Named(new QLineEdit(parent), name);
    e->setMaxLength(maxLength);
    e->setText(text);
    return e;
}

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value, const QString& suffix)
{
    auto* s = Named(new QSpinBox(parent), name);
    s->setRange(min, max);
    // The stored value is clamped into range first; for example, a NyomtatPld of 0 shows as 1 in
    // the 1 to 5 box.
    s->setValue(qBound(min, value, max));
    s->setSuffix(suffix);
    // Changed by its arrows only: the text cannot be typed over.
    if (auto* edit = s->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return s;
}
}  // namespace

void Tfrm_Beallit::fillCashCombo(QComboBox* combo, const QVariant& current)
{
    // The first entry is empty with invalid data and means no cash type. Saving it leaves a NULL
    // in the row.
    combo->addItem(QString(), QVariant());
    for (const CashType& t : m_cashTypes)
        combo->addItem(t.name, t.id);
    // An invalid current selects the empty entry. So does an id missing from the cash types,
    // because findData gives -1, and saving then clears that stored id.
    const int index = current.isValid() ? combo->findData(current.toInt()) : 0;
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

QWidget* Tfrm_Beallit::systemPage()
{
    auto* page = new QWidget(this);
    auto* general = Named(new QGroupBox(QStringLiteral("Általános"), page), "gbAltalanos");
    m_alapVaros = Edit(general, "edAlapVaros", Beall.AlapVaros, 50);
    m_valasztLista = Box(general, "cbValasztLista", QStringLiteral("Tétel választás megnevezés szerint"), Beall.ValasztLista);
    m_teljesKep = Box(general, "cbTeljesKep", QStringLiteral("Megnyitáskor teljes képernyő"), Beall.TeljesKep);
    m_ugyfelLatszik =
        Box(general, "cbUgyfelLatszik", QStringLiteral("Nyitóképernyőn látszik az ügyféllista"), Beall.UgyfelLatszik);
    auto* gl = new QFormLayout(general);
    gl->addRow(QStringLiteral("Alapértelmezett város"), m_alapVaros);
    gl->addRow(m_valasztLista);
    gl->addRow(m_teljesKep);
    gl->addRow(m_ugyfelLatszik);

    auto* cash = Named(new QGroupBox(QStringLiteral("Kassza"), page), "gbKassza");
    m_berkoltseg = Named(new QComboBox(cash), "cbBerkoltseg");
    fillCashCombo(m_berkoltseg, m_row.berkoltseg);
    m_bevforg = Named(new QComboBox(cash), "cbBevforg");
    fillCashCombo(m_bevforg, m_row.bevforg);
    auto* cl = new QFormLayout(cash);
    cl->addRow(QStringLiteral("Bérköltség kassza típusa"), m_berkoltseg);
    cl->addRow(QStringLiteral("Bevétel forgalomból kassza"), m_bevforg);

    auto* mail = Named(new QGroupBox(QStringLiteral("E-Mail küldés"), page), "gbEmail");
    // The mail flag is checked only for an exact "I". Anything else, including the empty value of
    // a table without a row, shows unchecked.
    m_vanemil = Box(mail, "cbVanemil", QStringLiteral("Van E-Mail küldés"), m_row.vanemil == QLatin1String("I"));
    m_kuldoemil = Edit(mail, "edKuldoemil", m_row.kuldoemil, 50);
    m_kuldoemilnev = Edit(mail, "edKuldoemilnev", m_row.kuldoemilnev, 50);
    m_fogadoemil = Edit(mail, "edFogadoemil", m_row.fogadoemil, 50);
    m_fogadoemilnev = Edit(mail, "edFogadoemilnev", m_row.fogadoemilnev, 50);
    auto* ml = new QFormLayout(mail);
    ml->addRow(m_vanemil);
    ml->addRow(QStringLiteral("küldő e-mail cím"), m_kuldoemil);
    ml->addRow(QStringLiteral("küldő neve"), m_kuldoemilnev);
    ml->addRow(QStringLiteral("fogadó e-mail cím"), m_fogadoemil);
    ml->addRow(QStringLiteral("fogadó neve"), m_fogadoemilnev);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(general);
    layout->addWidget(cash);
    layout->addWidget(mail);
    return page;
}

QWidget* Tfrm_Beallit::databasePage()
{
    auto* page = new QWidget(this);
    auto* database = Named(new QGroupBox(QStringLiteral("Adatbázis"), page), "gbAdatbazis");
    // Logins are asked unless the row says exactly "N".
    m_vanbelep = Box(database, "cbVanbelep", QStringLiteral("Belépésnél jelszót kér"), m_row.vanbelep != QLatin1String("N"));
    m_autoMentes = Box(database, "cbAutoMentes", QStringLiteral("Automatikus SQL mentés kilépéskor"), Beall.AutoMentes);
    auto* dl = new QVBoxLayout(database);
    dl->addWidget(m_vanbelep);
    dl->addWidget(m_autoMentes);

    auto* password = Named(new QGroupBox(QStringLiteral("Jelszó"), page), "gbJelszo");
    // The password field always opens empty and takes at most 10 characters. Leaving it empty on
    // OK keeps the stored deletion password.
    m_toroljelszo = Edit(password, "edToroljelszo", QString(), 10);
    SetPasswordMask(m_toroljelszo, QLatin1Char('*'));
    m_toroljelszo->setPlaceholderText(QStringLiteral("(változatlan)"));
    auto* pl = new QFormLayout(password);
    pl->addRow(QStringLiteral("Jelszó a törléshez"), m_toroljelszo);

    auto* deletion = Named(new QGroupBox(QStringLiteral("Törlés lehetőség"), page), "gbTorles");
    m_lehetstorno = Box(deletion, "cbLehetstorno",
                        QStringLiteral("Kiadott, de még futárnak el nem számolt rendelés törölhető (jelszóval)"),
                        m_row.lehetstorno == QLatin1String("I"));
    auto* tl = new QVBoxLayout(deletion);
    tl->addWidget(m_lehetstorno);

    auto* sarok = Named(new QGroupBox(QStringLiteral("Sarok program alapanyag fogyás"), page), "gbSarok");
    m_sarok = Edit(sarok, "edSarokAdatbazis", Beall.SarokAdatbazis, 255);
    // Sized to about 40 average characters of the dialog's font, so a folder path stays readable.
    m_sarok->setMinimumWidth(AverageCharWidth(font()) * 40);
    auto* browse = Named(new QPushButton(QStringLiteral("..."), sarok), "btnSarokMappa");
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &Tfrm_Beallit::chooseSarokFolder);
    auto* sl = new QVBoxLayout(sarok);
    sl->addWidget(new QLabel(QStringLiteral("Sarok (Vidra.One) program adatbázisa"), sarok));
    auto* row = new QHBoxLayout;
    row->addWidget(m_sarok);
    row->addWidget(browse);
    sl->addLayout(row);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(database);
    layout->addWidget(password);
    layout->addWidget(deletion);
    layout->addWidget(sarok);
    layout->addStretch();
    return page;
}

QWidget* Tfrm_Beallit::printingPage()
{
    auto* page = new QWidget(this);
    // The stored text is cut to the field's 42 characters, so a longer greeting comes back
    // shortened once the dialog is saved.
    m_udvozlet = Edit(page, "edUdvozlet", Beall.Udvozlet.left(42), 42);
    m_nyomtatPld = Spin(page, "seNyomtatPld", 1, 5, Beall.NyomtatPld, QStringLiteral(" példány"));
    m_balmargo = Spin(page, "seBalmargo", 0, 10, Beall.Balmargo, QStringLiteral(" mm"));
    m_futarUtanNyom =
        Box(page, "cbFutarUtanNyom", QStringLiteral("Futárnak kiadás után nyomtat még egy példányt"), Beall.FutarUtanNyom);
    m_nw2 = Box(page, "cbNw2", QStringLiteral("Nyomtató 2. használatban"), Beall.nw2);
    m_nw3 = Box(page, "cbNw3", QStringLiteral("Nyomtató 3. használatban"), Beall.nw3);
    m_nw4 = Box(page, "cbNw4", QStringLiteral("Nyomtató 4. használatban"), Beall.nw4);
    m_nevujsor = Box(page, "cbNevujsor", QStringLiteral("Lista nyomtatáskor megnevezést új sorba nyomtatja"),
                     m_row.nevujsor == QLatin1String("I"));
    m_grafikus = Box(page, "cbGrafikus", QStringLiteral("Grafikus nyomtatás engedélyezett"), Beall.Grafikus);
    m_vanCikkszam = Box(page, "cbVanCikkszam", QStringLiteral("Cikkszám megjelenítése a blokkon"), Beall.VanCikkszam);
    m_elobbNyomkep = Box(page, "cbElobbNyomkep", QStringLiteral("Előbb nyomtatási kép"), Beall.ElobbNyomkep);
    auto* layout = new QFormLayout(page);
    layout->addRow(QStringLiteral("Blokkon megjelenő szöveg"), m_udvozlet);
    layout->addRow(QStringLiteral("Alapértelmezett példányszám"), m_nyomtatPld);
    layout->addRow(QStringLiteral("Bal margó a grafikus nyomtatásnál"), m_balmargo);
    for (QCheckBox* b : {m_futarUtanNyom, m_nw2, m_nw3, m_nw4, m_nevujsor, m_grafikus, m_vanCikkszam, m_elobbNyomkep})
        layout->addRow(b);
    return page;
}

QWidget* Tfrm_Beallit::promotionPage()
{
    auto* page = new QWidget(this);
    auto* group = Named(new QGroupBox(QStringLiteral("Akció"), page), "gbAkcio");
    m_vanakcio = Box(group, "cbVanakcio", QStringLiteral("Van akció"), m_row.vanakcio == QLatin1String("I"));
    // The length limits match the checks in okClicked: 99999999 has 8 digits and fits in 9, and
    // 100 fits in 3.
    m_ertektol = Edit(group, "edErtektol", NumberText(m_row.ertektol), 9);
    m_kedvcikkszam = Edit(group, "edKedvcikkszam", m_row.kedvcikkszam, 10);
    auto* pick = Named(new QPushButton(QStringLiteral("..."), group), "btnKedvcikk");
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, &Tfrm_Beallit::chooseDiscountItem);
    m_akcszaz = Edit(group, "edAkcszaz", NumberText(m_row.akcszaz), 3);
    auto* item = new QHBoxLayout;
    item->addWidget(m_kedvcikkszam);
    item->addWidget(pick);
    auto* gl = new QFormLayout(group);
    gl->addRow(m_vanakcio);
    gl->addRow(QStringLiteral("értéktől"), m_ertektol);
    gl->addRow(QStringLiteral("kedvezmény cikk"), item);
    gl->addRow(QStringLiteral("százalék"), m_akcszaz);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

void Tfrm_Beallit::chooseSarokFolder()
{
    DialogAnswer answer;
    QString folder;
    // AskResponder is tried first. When it answers, its answer decides, and a declined answer
    // leaves folder empty. Only when it does not answer does the real folder dialog open, starting
    // at the current text.
    if (AskResponder({QStringLiteral("folder"),
                      QStringLiteral("Adatbázis mappa választás"),
                      QStringLiteral("Adatbázis mappa"),
                      {},
                      m_sarok->text()},
                     &answer)) {
        if (answer.accepted)
            folder = answer.value.toString();
    } else {
        folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Adatbázis mappa választás"), m_sarok->text());
    }
    // A cancelled or empty choice leaves the field as it was.
    if (!folder.isEmpty())
        m_sarok->setText(folder);
}

void Tfrm_Beallit::chooseDiscountItem()
{
    ItemRecord item;
    Guarded(this, [&] {
        // The field is overwritten only when PickItem returns true, and the pick starts from the
        // number already typed.
        if (PickItem(m_kedvcikkszam->text(), &item, this))
            m_kedvcikkszam->setText(item.cikkszam);
    });
}

void Tfrm_Beallit::okClicked()
{
    // Starts from the row as it was read, so the beallit key and every column not shown in the
    // dialog carry over to the save.
    BeallitRow row = m_row;
    QString error;
    // The check stops at the first bad number, because százalék is parsed only when értéktől
    // passed. error holds ParseSettingNumber's message, and nothing is saved.
    if (!ParseSettingNumber(m_ertektol->text(), QStringLiteral("értéktől"), 0, 99999999, &row.ertektol, &error) ||
        !ParseSettingNumber(m_akcszaz->text(), QStringLiteral("százalék"), 0, 100, &row.akcszaz, &error)) {
        ShowError(error, this);
        return;
    }
    row.vanbelep = Flag(m_vanbelep);
    row.lehetstorno = Flag(m_lehetstorno);
    row.nevujsor = Flag(m_nevujsor);
    row.vanakcio = Flag(m_vanakcio);
    row.vanemil = Flag(m_vanemil);
    // The empty entry's data is an invalid QVariant, which goes to the row as NULL.
    row.berkoltseg = m_berkoltseg->currentData();
    row.bevforg = m_bevforg->currentData();
    // Only the item number is trimmed; the mail fields are stored exactly as typed.
    row.kedvcikkszam = m_kedvcikkszam->text().trimmed();
    row.kuldoemil = m_kuldoemil->text();
    row.kuldoemilnev = m_kuldoemilnev->text();
    row.fogadoemil = m_fogadoemil->text();
    row.fogadoemilnev = m_fogadoemilnev->text();
    // A failed save keeps the dialog open with the edits.
    if (!Guarded(this, [&] { SaveBeallitRow(row, m_toroljelszo->text()); }))
        return;

    // Beall is changed only after the row was saved, so a refused save never leaves the two stores
    // half updated.
    Beall.nw2 = m_nw2->isChecked();
    Beall.nw3 = m_nw3->isChecked();
    Beall.nw4 = m_nw4->isChecked();
    Beall.SarokAdatbazis = m_sarok->text().trimmed();
    Beall.VanCikkszam = m_vanCikkszam->isChecked();
    Beall.ElobbNyomkep = m_elobbNyomkep->isChecked();
    Beall.Grafikus = m_grafikus->isChecked();
    Beall.AutoMentes = m_autoMentes->isChecked();
    Beall.NyomtatPld = m_nyomtatPld->value();
    Beall.Balmargo = m_balmargo->value();
    Beall.AlapVaros = m_alapVaros->text();
    Beall.UgyfelLatszik = m_ugyfelLatszik->isChecked();
    Beall.TeljesKep = m_teljesKep->isChecked();
    Beall.FutarUtanNyom = m_futarUtanNyom->isChecked();
    Beall.ValasztLista = m_valasztLista->isChecked();
    Beall.Udvozlet = m_udvozlet->text();
    // The dialog is accepted before the restart warning, and the warning is parented to the
    // dialog's parent so it does not hang on the closing dialog.
    accept();
    ShowWarning(QStringLiteral("Indítsa újra a programot a beállítások érvénybe léptetéséhez."), parentWidget());
}

bool EditSettings(QWidget* parent)
{
    // Without a parent, the active window becomes the dialog's parent. The result is true only
    // when OK saved everything and accepted.
    Tfrm_Beallit dialog(parent ? parent : QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
