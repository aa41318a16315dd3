/*
 * Drives the stock windows the way an operator would, triggering their QActions by object name,
 * while ScriptedResponder answers message, input and picker dialogs in the order they appear and
 * ModalScript fills in modal editor windows. Results are checked in the grids, in the rows the
 * fixture reads back, and, for printing, in the bytes written to the FILE port in the working
 * directory. The StockWindowsTest SetUp seeds one category and unit, flour and cheese with stock
 * and price, three items of two types and one recipe line.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "find_child.h"
#include "foundation/ui/list_rows_model.h"
#include "modal_script.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "scripted_responder.h"
#include "stock/consumption.h"
#include "stock/stock_documents.h"
#include "stock/tfrm_alapanyagfogy.h"
#include "stock/tfrm_bevet.h"
#include "stock/tfrm_cikkszam.h"
#include "stock/tfrm_cikkszamszerkeszt.h"
#include "stock/tfrm_keszletmodosit.h"
#include "stock/tfrm_torzsgyujto.h"
#include "stock/tfrm_torzskategoria.h"
#include "stock_fixture.h"

namespace {

// A missing action makes Child report a failure and return a detached action, so triggering it
// does nothing.
void Trigger(QWidget* window, const char* action)
{
    Child<QAction>(window, QString::fromLatin1(action))->trigger();
}

// The values of one field in the model's row order, as text.
QStringList Column(const ListRowsModel* rows, const QString& field)
{
    QStringList values;
    for (int r = 0; r < rows->rowCount(); ++r)
        values << FieldText(rows->value(r, field));
    return values;
}

// A printer profile whose port is a file named FILE, relative to the working directory, 42
// characters wide, without cutter or extra rows; tests compare that file with PortData of the
// printout.
ProfileRow FileProfile()
{
    ProfileRow row;
    row.nyomtato = 1;
    row.nyomtato_nev = "FILE";
    row.nyomtipus = kPrintPort;
    row.kodlapkonv = kCodePc852;
    row.marka = kMakeStar;
    row.cutter = false;
    row.extrasor = 0;
    row.szeles = 42;
    SetDisplayNames(row);
    return row;
}

}  // namespace

class StockWindowsTest : public StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // Administrator rights on; the raw material test turns them off to see a refusal.
        Beall.sa = true;
        ExecSql("INSERT INTO kategoria (kategoria,kategoria_nev) VALUES (1,'Alapanyag');");
        ExecSql("INSERT INTO mert (mert,mert_nev) VALUES (1,'kg');");
        AddGyujto(1, "LISZT", "Liszt", 10, 100, 1);
        AddGyujto(2, "MOZZ", "Mozzarella", 5, 2000, 1);
        AddItem("P1", "Margherita", "Pizza", 1990, 1);
        AddItem("L1", "Gulyásleves", "Leves", 1450, 2);
        AddItem("P2", "Bolognai", "Pizza", 2490, 3);
        // Margherita uses 0.25 of flour, so its recipe cost is 0.25*100 = 25.
        AddRecipe(1, 1, 0.25);
    }
};

TEST_F(StockWindowsTest, PriceListSortsSearchesFiltersAndPrintsWhatItShows)
{
    Tfrm_cikkszam w;
    // Opened sorted by code; a click on column 1 sorts by name, and Bolognai, Gulyásleves,
    // Margherita gives P2, L1, P1.
    EXPECT_EQ(Column(w.rows(), "cikkszam"), QStringList({"L1", "P1", "P2"}));
    EXPECT_EQ(w.sortText(), "Sorrend: Azonosító");
    w.grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w.sortText(), "Sorrend: megnevezés");
    EXPECT_EQ(Column(w.rows(), "cikkszam"), QStringList({"P2", "L1", "P1"}));
    // The search moves to Margherita, row 2 in name order, and the recipe pane follows the current
    // row.
    w.searchEdit()->setText("mar");
    EXPECT_EQ(w.currentRow(), 2);
    EXPECT_EQ(w.recipeRows()->rowCount(), 1);
    EXPECT_EQ(w.recipeCountText(), "1");
    EXPECT_EQ(w.recipeCostText(), "25");

    // aSzur filters to the current item's type and keeps the name order; triggering it again lifts
    // the filter.
    Trigger(&w, "aSzur");
    EXPECT_EQ(w.windowTitle(), "tipus = Pizza");
    EXPECT_EQ(Column(w.rows(), "cikkszam"), QStringList({"P2", "P1"}));
    ASSERT_TRUE(SaveProfileRows({FileProfile()}));
    ScriptedResponder dialogs;
    // The preview is accepted, so its lines go to the port; rows 9 and 10 are the two items in the
    // filtered order, and printing leaves the cursor on row 0.
    dialogs.answer("textpreview", true);
    Trigger(&w, "aNyomtat");
    const QStringList printed = dialogs.last().items;
    ASSERT_GT(printed.size(), 11);
    EXPECT_EQ(printed.mid(9, 2),
              QStringList({"P2      Bolognai                 2490", "P1      Margherita               1990"}));
    EXPECT_EQ(w.currentRow(), 0);
    // The bytes that reached the port are the printout's.
    TNyomtato profile;
    ASSERT_TRUE(LoadPrinterProfile(1, &profile));
    QFile port(workPath("FILE"));
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    EXPECT_EQ(port.readAll(), PortData(profile, printed));

    Trigger(&w, "aSzur");
    EXPECT_EQ(w.windowTitle(), "Rendelhető tételek");
    EXPECT_EQ(w.rows()->rowCount(), 3);
}

TEST_F(StockWindowsTest, NewItemThroughTheEditorAndADuplicateCodeKeepsTheEditorOpen)
{
    Tfrm_cikkszam w;
    ScriptedResponder dialogs;
    dialogs.ok();  // the duplicate code's error
    ModalScript windows;
    windows.on("frm_CikkszamSzerkeszt", [](QWidget* e) {
        // Typed codes come out in capitals.
        QTest::keyClicks(Child<QLineEdit>(e, "edKod"), "p1");
        EXPECT_EQ(Child<QLineEdit>(e, "edKod")->text(), "P1");
        QTest::keyClicks(Child<QLineEdit>(e, "edNev"), "pizza");
        Child<QComboBox>(e, "cbTipus")->setEditText("Pizza");
        Child<QLineEdit>(e, "edAr")->setText("2100");
        EXPECT_EQ(Child<QLineEdit>(e, "edNyomtato")->text(), "<nincs külön nyomtatás>");
        qobject_cast<MorzsaDialog*>(e)->okButton()->click();
        EXPECT_TRUE(e->isVisible());  // refused: the code exists
        Child<QLineEdit>(e, "edKod")->setText("P9");
        qobject_cast<MorzsaDialog*>(e)->okButton()->click();
    });
    Trigger(&w, "aUj");
    // One editor session covers both tries; the refusal names the item that already holds the
    // code, and the saved item is chosen with the next free cikkazon, 4, and its name capitalised.
    EXPECT_EQ(windows.ran(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList({"Ez a termékkód már létezik: 'Margherita'"}));
    EXPECT_EQ(FieldText(w.chosenValue("cikkszam")), "P9");
    EXPECT_EQ(FieldText(w.chosenValue("cikkszam_nev")), "Pizza");
    EXPECT_EQ(FieldInt(w.chosenValue("cikkazon")), 4);
}

TEST_F(StockWindowsTest, RecipeLinesAreAddedAndADuplicateIsShownAndChangesNothing)
{
    Tfrm_cikkszam w;
    w.setCurrentRow(1);  // P1
    ScriptedResponder dialogs;
    // The picker returns material 2 and 0.15 is given as quantity, so the cost becomes 25 +
    // 0.15*2000 = 325.
    dialogs.answer("frm_TorzsGyujto", true, 2).ok(0.15);
    Trigger(&w, "aUj2");
    EXPECT_EQ(Column(w.recipeRows(), "gyujto_kod"), QStringList({"LISZT", "MOZZ"}));
    EXPECT_EQ(w.recipeCostText(), "325");

    // Flour again: the duplicate is reported as an error, dismissed by the last ok, and the stored
    // 0.25 stays.
    dialogs.answer("frm_TorzsGyujto", true, 1).ok(1.0).ok();
    Trigger(&w, "aUj2");
    EXPECT_EQ(dialogs.last().kind, "error");
    EXPECT_DOUBLE_EQ(FieldFloat(Value("SELECT db FROM cikkgyujto WHERE gyujto=1;")), 0.25);

    // Select the cheese row; the yes confirms its deletion.
    w.recipeGrid()->setCurrentIndex(w.recipeRows()->index(1, 0));
    dialogs.yes();
    Trigger(&w, "aTorol2");
    EXPECT_EQ(Column(w.recipeRows(), "gyujto_kod"), QStringList({"LISZT"}));
}

TEST_F(StockWindowsTest, ReceiptEnteredBookedPrintedAndReversed)
{
    // The FILE profile is saved first so the later print has a port.
    ASSERT_TRUE(SaveProfileRows({FileProfile()}));
    Tfrm_Bevet w;
    ScriptedResponder dialogs;
    // The editor answer carries the date and partner of the new receipt, which gets number 00001.
    dialogs.answer("frm_BevetSzerkeszt", true, QVariantList{QDate(2024, 3, 14), "Metró Kft."});
    Trigger(&w, "aBevetUj");
    ASSERT_EQ(w.rows()->rowCount(), 1);
    EXPECT_EQ(w.grid()->model()->index(0, 1).data().toString(), "00001");
    EXPECT_TRUE(Child<QAction>(&w, "aSorUj")->isEnabled());
    // Lines can be added to the open receipt, but printing is not offered yet.
    EXPECT_FALSE(Child<QAction>(&w, "aNyomtat")->isEnabled());

    // First pass: material 1, 10 at 200, then yes, which brings up the picker again; second pass:
    // material 2, quantity 1 and a price of -5 whose refusal the last ok dismisses.
    dialogs.answer("frm_TorzsGyujto", true, 1).ok(10.0).ok(200.0).yes();
    dialogs.answer("frm_TorzsGyujto", true, 2).ok(1.0).ok(-5.0).ok();  // a negative price is refused
    Trigger(&w, "aSorUj");
    EXPECT_EQ(dialogs.asked()[2].value.toDouble(), 1.0);  // quantity starts at 1
    EXPECT_EQ(dialogs.asked()[3].value.toDouble(), 100.0);  // price at the purchase price
    EXPECT_EQ(dialogs.last().text, "Negatív érték nem adható meg.");
    EXPECT_EQ(w.lineRows()->rowCount(), 1);
    // Only the first line is saved: 10*200 = 2000, grouped with a space.
    EXPECT_EQ(w.totalText(), "össz.ár:  2 000");

    // Booking averages 10@100 with 10@200 to 20@150, locks adding and booking, offers reversal and
    // paints the row blue.
    Trigger(&w, "aBevKonyvel");
    EXPECT_DOUBLE_EQ(Stock(1), 20);
    EXPECT_DOUBLE_EQ(Price(1), 150);
    EXPECT_FALSE(Child<QAction>(&w, "aSorUj")->isEnabled());
    EXPECT_FALSE(Child<QAction>(&w, "aBevKonyvel")->isEnabled());
    EXPECT_TRUE(Child<QAction>(&w, "aBevStorno")->isEnabled());
    EXPECT_EQ(w.grid()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));

    dialogs.answer("textpreview", true);
    Trigger(&w, "aNyomtat");
    const QStringList printed = dialogs.last().items;
    EXPECT_EQ(printed[6], QString(17, ' ') + "Bevétjegy");
    // The partner is padded to 30 characters.
    EXPECT_EQ(printed[10], "ügyfél:     Metró Kft.                    ");
    TNyomtato profile;
    ASSERT_TRUE(LoadPrinterProfile(1, &profile));
    QFile port(workPath("FILE"));
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    EXPECT_EQ(port.readAll(), PortData(profile, printed));

    // Reversal, confirmed with yes, returns stock to 10, keeps the price at 150 and paints the row
    // red.
    dialogs.yes();
    Trigger(&w, "aBevStorno");
    EXPECT_DOUBLE_EQ(Stock(1), 10);
    EXPECT_DOUBLE_EQ(Price(1), 150);
    EXPECT_FALSE(Child<QAction>(&w, "aBevStorno")->isEnabled());
    EXPECT_EQ(w.grid()->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
}

TEST_F(StockWindowsTest, RawMaterialsNeedTheAdministratorAndCannotSortByCategory)
{
    // Opened with material 2 as the chosen one, whose id and price read back.
    Tfrm_TorzsGyujto w(2, true);
    EXPECT_EQ(w.chosenId(), 2);
    EXPECT_DOUBLE_EQ(w.chosenPrice(), 2000);
    ScriptedResponder dialogs;
    dialogs.ok();
    // Column 2 can't be sorted: a message appears and the sort stays on the code.
    w.grid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(dialogs.last().text, "Erre a mezőre nem lehet sorbarendezni.");
    EXPECT_EQ(w.sortField(), "gyujto_kod");

    // Without administrator rights adding is refused with a message.
    Beall.sa = false;
    dialogs.ok();
    Trigger(&w, "aUj");
    EXPECT_EQ(dialogs.last().text, "Nincs jogosultság a művelethez.");

    Beall.sa = true;
    ModalScript windows;
    windows.on("frm_TorzsGyujto_Szerkeszt", [](QWidget* e) {
        // The code is capitalised, and the price takes a decimal comma: 12,5 is stored as 12.5 for
        // the new material 3.
        QTest::keyClicks(Child<QLineEdit>(e, "edKod"), "so");
        QTest::keyClicks(Child<QLineEdit>(e, "edNev"), "tengeri so");
        Child<QLineEdit>(e, "edAr")->setText("12,5");
        qobject_cast<MorzsaDialog*>(e)->okButton()->click();
    });
    Trigger(&w, "aUj");
    EXPECT_EQ(FieldText(w.chosenValue("gyujto_kod")), "SO");
    EXPECT_DOUBLE_EQ(Price(3), 12.5);

    // Deleting the chosen new material, confirmed with yes, drops it from the list.
    dialogs.yes();
    Trigger(&w, "aTorol");
    EXPECT_EQ(Column(w.rows(), "gyujto_kod"), QStringList({"LISZT", "MOZZ"}));
}

TEST_F(StockWindowsTest, ConsumptionBrowserOffersTheSendOnlyWithAFolderAndClosesThePeriod)
{
    // One issued order of two Margheritas: 2*0.25 = 0,50 of flour consumed.
    ExecSql("INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,kiadva,storno,ar) VALUES (1,1,'03/15/2024',1,'I','N',0);");
    ExecSql("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,ar,db) VALUES (1,1,'P1',1990,2);");
    // A folder that doesn't exist hides the send action; the block destroys this window before the
    // setting changes.
    Beall.SarokAdatbazis = m_work.path() + "/nincs";
    {
        Tfrm_AlapanyagFogy w;
        EXPECT_FALSE(Child<QAction>(&w, "aKuldes")->isVisible());
        ASSERT_EQ(w.rows()->rowCount(), 1);
        EXPECT_EQ(w.grid()->model()->index(0, 2).data().toString(), "0,50");
        ScriptedResponder dialogs;
        dialogs.yes();
        // Closing the period after the yes leaves no consumption rows.
        Trigger(&w, "aZaras");
        EXPECT_EQ(dialogs.last().text, "Valóban zárod az időszakot?");
        EXPECT_EQ(w.rows()->rowCount(), 0);
    }
    // With an existing folder the send action is enabled.
    Beall.SarokAdatbazis = m_work.path();
    Tfrm_AlapanyagFogy w;
    EXPECT_TRUE(Child<QAction>(&w, "aKuldes")->isEnabled());
}

TEST_F(StockWindowsTest, StockCountTakesTypedCountsAndAppliesThemOnConfirmation)
{
    Tfrm_KeszletModosit w;
    QAbstractItemModel* model = w.grid()->model();
    // Column 4 holds the counted stock, starting from the current 10.
    EXPECT_EQ(model->index(0, 4).data().toString(), "10,0");
    ScriptedResponder dialogs;
    EXPECT_TRUE(model->setData(model->index(0, 4), "8,5"));
    dialogs.ok();
    // Non-numeric text is refused with a message, and that row's count is not taken.
    EXPECT_FALSE(model->setData(model->index(1, 4), "sok"));
    EXPECT_EQ(dialogs.last().text, "Nem megfelelő érték.");
    // Column 3 can't be edited, and typed counts write nothing until aFrissit.
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_DOUBLE_EQ(Stock(1), 10);
    // aFrissit asks first: no keeps 10, yes writes 8.5, and material 2, whose count was refused,
    // stays at 5.
    dialogs.no();
    Trigger(&w, "aFrissit");
    EXPECT_DOUBLE_EQ(Stock(1), 10);
    dialogs.yes();
    Trigger(&w, "aFrissit");
    EXPECT_DOUBLE_EQ(Stock(1), 8.5);
    EXPECT_DOUBLE_EQ(Stock(2), 5);
}
