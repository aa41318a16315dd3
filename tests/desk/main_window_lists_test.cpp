/*
 * Tests the main window's customer and pending-order grids against seeded data. CustomerSearchTest
 * seeds kCustomers in its SetUp, so the customers a test adds come on top of those nine.
 * PendingOrdersTest seeds one customer and six orders with different flags and delivery dates.
 * Most tests keep a ScriptedResponder alive so that any message box fails them, and table-driven
 * tests use SCOPED_TRACE to name the failing case.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

#include "customers/customer_list.h"
#include "foundation/core/helpers.h"
#include "main_window_fixture.h"
#include "orders/pending_orders.h"
#include "scripted_responder.h"

namespace {

// Customers whose fields hold what the search must find, or must not.
const std::vector<CustomerSeed> kCustomers = {
    {"Kovács János", "", 101, "06-30-123-4567", "Bartók Béla"},
    {"Nagy Éva", "Éva Dekor Bt.", 102, "+36 1 555 0600", "Váci"},
    {"Szabó Ödön", "", 1006, "20/111-2222", "Fő"},
    {"Tóth Anna", "", 103, "1-222-3333", "Petőfi"},
    {"Ananász Ede", "Ara Bt.", 104, "1-777-1111", "Alsó\\Felső"},
    {"O'Brien Patrik", "100% Pizza_Bár", 105, "1-888-2222", "Rózsa"},
    {"Győző Űrhajós", "", 106, "1-999-3333", "Kozmosz"},
    {"Дмитрий Иванов", "", 107, "1-444-5555", "Moszkvai"},
    {"Törölt Tamás", "", 108, "06-20-000-0606", "Rejtett", false, 0, true},
};

// Because the folder already exists after SetUp, a further seedCustomers call in a test only adds
// rows.
class CustomerSearchTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Törölt Tamás is seeded with torolve set and never appears in a list, so an empty search
        // shows eight of the nine.
        seedCustomers(kCustomers);
    }
};

// Each case lists the expected names in name order, plus the name that should be current. An empty
// current means no listed name starts with the typed text.
TEST_F(CustomerSearchTest, TypedTextNarrowsTheListAndPositionsOnTheSortColumn)
{
    struct Case {
        const char* typed;
        QStringList listed;  // in name order
        const char* current;
    };
    const Case cases[] = {
        // Phone, name, company, card number (106, 1006) or street may hold the text;
        // nobody's name starts with it, so the cursor stays on the first row.
        {"06", {"Győző Űrhajós", "Kovács János", "Nagy Éva", "Szabó Ödön"}, ""},
        // Ananász contains "na", Tóth Anna too; Nagy is the first name that starts with it.
        {"na", {"Ananász Ede", "Nagy Éva", "Tóth Anna"}, "Nagy Éva"},
        {"NAGY", {"Nagy Éva"}, "Nagy Éva"},
        {"dekor", {"Nagy Éva"}, "Nagy Éva"},
        {"1006", {"Szabó Ödön"}, "Szabó Ödön"},
        {"győ", {"Győző Űrhajós"}, "Győző Űrhajós"},
        {"ŰRHA", {"Győző Űrhajós"}, "Győző Űrhajós"},
        {"дмитрий", {"Дмитрий Иванов"}, "Дмитрий Иванов"},
        // Quotes, wildcards and backslashes match themselves.
        {"o'b", {"O'Brien Patrik"}, "O'Brien Patrik"},
        {"%", {"O'Brien Patrik"}, ""},
        {"a_b", {"O'Brien Patrik"}, ""},
        {"0% p", {"O'Brien Patrik"}, ""},
        {"\\", {"Ananász Ede"}, ""},
        {"ó\\f", {"Ananász Ede"}, ""},
        {"%\\", {}, ""},
        {"'); DELETE FROM ugyfel; --", {}, ""},
        {"",
         {"Ananász Ede", "Győző Űrhajós", "Kovács János", "Nagy Éva", "O'Brien Patrik", "Szabó Ödön", "Tóth Anna",
          "Дмитрий Иванов"},
         "Ananász Ede"},
    };
    // One window serves all cases. Each case starts from an empty box, so typed text never adds to
    // the previous case's text.
    Tfrm_Main& w = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedResponder noDialogs;  // any error box fails the case
        Child<QLineEdit>(&w, "edKeres")->clear();
        type(Child<QLineEdit>(&w, "edKeres"), QString::fromUtf8(c.typed));
        EXPECT_EQ(customerNames(), c.listed);
        const QString current = QString::fromUtf8(c.current);
        if (!current.isEmpty()) {
            EXPECT_EQ(currentCustomerName(), current);
        } else if (!c.listed.isEmpty()) {
            // When no name matches but rows are listed, the current row must be the first.
            EXPECT_EQ(m_window->currentCustomerRow(), 0);  // where reopening put it
        }
        // Panel 0 shows the row count and the 1-based current row. For "na" that is 3 rows with
        // Nagy Éva at row 1, giving RecordPosText(3, 2); an empty list gives RecordPosText(0, 0).
        EXPECT_EQ(w.statusPanel(0), RecordPosText(c.listed.size(), c.listed.isEmpty() ? 0 : w.currentCustomerRow() + 1));
    }
    // COUNT(*) also counts the deleted customer, so all nine rows must still be there after the
    // injection-shaped text.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM ugyfel;", 0), int(kCustomers.size()));
}

TEST_F(CustomerSearchTest, VeryLongTextFindsNothingAndBreaksNothing)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    // Five thousand characters plus a quote, both wildcards, a backslash and an accented letter,
    // set in one change rather than typed key by key.
    Child<QLineEdit>(&w, "edKeres")->setText(QString(5000, QLatin1Char('x')) + QStringLiteral("'%_\\ő"));
    EXPECT_TRUE(customerNames().isEmpty());
    EXPECT_EQ(w.statusPanel(0), QStringLiteral("0: 0"));
    Child<QLineEdit>(&w, "edKeres")->clear();
    // Eight is the nine seeded customers minus the deleted one.
    EXPECT_EQ(customerNames().size(), 8);
}

TEST_F(CustomerSearchTest, SortByColumnTitleKeepsTheCustomerAndComesBack)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    QHeaderView* header = Child<QTableView>(&w, "grdUgyfel")->horizontalHeader();
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("szabó"));
    // Filtering and then clearing puts the cursor back on the first name, Ananász Ede.
    Child<QLineEdit>(&w, "edKeres")->clear();
    ASSERT_EQ(currentCustomerName(), QStringLiteral("Ananász Ede"));
    // In name order the rows are Ananász, Győző, Kovács, Nagy, O'Brien and Szabó, so index 5 is
    // Szabó Ödön.
    Child<QTableView>(&w, "grdUgyfel")->setCurrentIndex(w.customers()->index(5, 0));  // Szabó Ödön
    ASSERT_EQ(currentCustomerName(), QStringLiteral("Szabó Ödön"));

    // "Kártyaszám": card order, Szabó (1006) last, still current.
    header->sectionClicked(1);
    EXPECT_EQ(w.statusPanel(2), QStringLiteral("sorrend: Kártyaszám"));
    // By card number the order is 101 Kovács, 102 Nagy, 103 Tóth, 104 Ananász, 105 O'Brien, 106
    // Győző, 107 Дмитрий and last 1006 Szabó.
    EXPECT_EQ(customerNames().first(), QStringLiteral("Kovács János"));
    EXPECT_EQ(customerNames().last(), QStringLiteral("Szabó Ödön"));
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Szabó Ödön"));
    EXPECT_EQ(w.customers()->sortColumn(), 1);
    EXPECT_TRUE(w.customers()->sql().endsWith(QStringLiteral("\nORDER BY ugyfelkod;")));

    // A letter against a number column: filtered, cursor where reopening put it, no box.
    type(Child<QLineEdit>(&w, "edKeres"), QStringLiteral("k"));
    // The list stays in card order 101, 102, 105, 106, 107; "k" is found in a name, a company or a
    // street.
    EXPECT_EQ(customerNames(),
              QStringList({"Kovács János", "Nagy Éva", "O'Brien Patrik", "Győző Űrhajós", "Дмитрий Иванов"}));
    EXPECT_EQ(w.currentCustomerRow(), 0);
    // Digits position on the card number.
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("10"));
    // With "10", the first row in card order (101, Kovács) is current. "104" then lands on Ananász
    // Ede's card.
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Kovács János"));
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("104"));
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Ananász Ede"));

    // Back to the name.
    Child<QLineEdit>(&w, "edKeres")->clear();
    // The search is emptied before the switch back, so the name order is checked on the full list.
    header->sectionClicked(0);
    EXPECT_EQ(w.statusPanel(2), QStringLiteral("sorrend: Név"));
    EXPECT_EQ(customerNames().first(), QStringLiteral("Ananász Ede"));
    EXPECT_TRUE(w.customers()->sql().endsWith(QStringLiteral("\nORDER BY ugyfel_nev;")));
}

// Printable letters and digits typed in the grid move focus to the search box and replace its text
// with the lowercased character, leaving the cursor after it. Punctuation leaves both the focus
// and the "an" text alone.
TEST_F(CustomerSearchTest, KeysMoveBetweenSearchBoxAndGrid)
{
    Tfrm_Main& w = start();
    showActive();
    ScriptedResponder noDialogs;
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("an"));
    Child<QTableView>(&w, "grdUgyfel")->setFocus();

    struct Case {
        QString typed;
        bool toSearch;
        QString searchText;
    };
    const Case cases[] = {
        {QStringLiteral("k"), true, QStringLiteral("k")}, {QStringLiteral("K"), true, QStringLiteral("k")},
        {QStringLiteral("7"), true, QStringLiteral("7")}, {QStringLiteral("Ő"), true, QStringLiteral("ő")},
        {QStringLiteral("!"), false, QString()},          {QStringLiteral("-"), false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The text and the focus are reset for each case, because a previous case may have moved
        // focus to the search box.
        Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("an"));
        Child<QTableView>(&w, "grdUgyfel")->setFocus();
        // The key is sent as text with Key_unknown, as type() does, so "Ő" arrives with no key
        // code.
        QTest::sendKeyEvent(QTest::Click, Child<QTableView>(&w, "grdUgyfel"), Qt::Key_unknown, c.typed, Qt::NoModifier);
        EXPECT_EQ(Child<QLineEdit>(&w, "edKeres")->hasFocus(), c.toSearch);
        EXPECT_EQ(Child<QLineEdit>(&w, "edKeres")->text(), c.toSearch ? c.searchText : QStringLiteral("an"));
        if (c.toSearch) {
            EXPECT_EQ(Child<QLineEdit>(&w, "edKeres")->cursorPosition(), 1);
        }
    }

    // Enter and the paging keys take the focus to the grid.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_PageUp}) {
        Child<QLineEdit>(&w, "edKeres")->setFocus();
        QTest::keyClick(Child<QLineEdit>(&w, "edKeres"), key);
        EXPECT_TRUE(Child<QTableView>(&w, "grdUgyfel")->hasFocus()) << key;
    }
}

TEST_F(CustomerSearchTest, BlockedAndDiscountedCustomersAreColoured)
{
    // Three extra customers: blocked with no discount, blocked with a 10 discount, and discounted
    // by 5 but not blocked.
    seedCustomers({{"Zár Zoltán", "", 200, "", "", true, 0},
                   {"Zár Zsófia", "", 201, "", "", true, 10},
                   {"Zöld Zita", "", 202, "", "", false, 5}});
    Tfrm_Main& w = start();
    Child<QLineEdit>(&w, "edKeres")->setText(QStringLiteral("Z"));
    const CustomerList* list = w.customers();
    struct Case {
        const char* name;
        QVariant text, selectedText, background;
    };
    const Case cases[] = {
        {"Zár Zoltán", CustomerList::BlockedText(), CustomerList::BlockedSelectedText(), CustomerList::BlockedBackground()},
        // Discount wins over the blocked background; the text stays red.
        {"Zár Zsófia", CustomerList::BlockedText(), CustomerList::BlockedSelectedText(), CustomerList::DiscountBackground()},
        {"Zöld Zita", QVariant(), QVariant(), CustomerList::DiscountBackground()},
        {"Kovács János", QVariant(), QVariant(), QVariant()},
    };
    Child<QLineEdit>(&w, "edKeres")->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows are found by customer id, because the three added Z names shift positions in the
        // name order.
        const int row = list->rowOfCustomer(customerId(QString::fromUtf8(c.name)));
        ASSERT_GE(row, 0);
        const QModelIndex cell = list->index(row, 3);
        EXPECT_EQ(cell.data(Qt::ForegroundRole), c.text);
        EXPECT_EQ(cell.data(SelectedTextRole), c.selectedText);
        EXPECT_EQ(cell.data(Qt::BackgroundRole), c.background);
        // The sort column keeps the sort colour.
        EXPECT_FALSE(list->index(row, 0).data(Qt::BackgroundRole).isValid());
    }
}

TEST_F(CustomerSearchTest, HiddenGridShowsTheCurrentCustomersFieldsAndStillSearches)
{
    // The setting is written before start(), so the window opens with the grid hidden and the
    // stacked panel on page 1.
    setIni(QStringLiteral("AlapErtek"), QStringLiteral("UgyfelLatszik"), QStringLiteral("0"));
    // Every address field is filled so that customerField can be checked one by one; tiltott is
    // true.
    seedCustomers({{"Zár Zoltán", "", 200, "06-1-234-5678", "Kert", true, 0, false, "1111", "Budapest", "utca", "7."}});
    Tfrm_Main& w = start();
    showActive();
    ScriptedResponder noDialogs;
    EXPECT_FALSE(Child<QTableView>(&w, "grdUgyfel")->isVisible());
    EXPECT_EQ(Child<QStackedWidget>(&w, "pnlUgyfelLap")->currentIndex(), 1);

    type(Child<QLineEdit>(&w, "edKeres"), QStringLiteral("zár"));
    EXPECT_EQ(customerNames(), QStringList({"Zár Zoltán"}));
    EXPECT_EQ(w.customerField("ugyfel_nev"), QStringLiteral("Zár Zoltán"));
    EXPECT_EQ(w.customerField("cimvaros"), QStringLiteral("Budapest"));
    EXPECT_EQ(w.customerField("cim"), QStringLiteral("Kert"));
    EXPECT_EQ(w.customerField("hazszam"), QStringLiteral("7."));
    EXPECT_EQ(w.customerField("telefon"), QStringLiteral("06-1-234-5678"));
    // tiltott was seeded as bool true and reads back as "I".
    EXPECT_EQ(w.customerField("tiltott"), QStringLiteral("I"));
    // Enter cannot go to a hidden grid.
    QTest::keyClick(Child<QLineEdit>(&w, "edKeres"), Qt::Key_Return);
    EXPECT_TRUE(Child<QLineEdit>(&w, "edKeres")->hasFocus());
}

TEST_F(CustomerSearchTest, ColumnWidthsFollowTheGridWidth)
{
    Tfrm_Main& w = start();
    showActive();
    QTableView* grid = Child<QTableView>(&w, "grdUgyfel");
    // Column widths are fractions of the grid width minus 40. For a 1000-pixel grid, column 0
    // would be int(960 * 0.19) = 182.
    const int usable = grid->width() - 40;
    EXPECT_EQ(grid->columnWidth(0), int(usable * 0.19));
    EXPECT_EQ(grid->columnWidth(5), int(usable * 0.05));
    w.resize(w.width() + 200, w.height());
    // Lets the resize events reach the grid before the widths are measured again.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(0), int((grid->width() - 40) * 0.19));
    QTableView* orders = Child<QTableView>(&w, "grdRendeles");
    // The order grid reserves 35 pixels instead of 40, and column 6 takes 20%.
    EXPECT_EQ(orders->columnWidth(6), int((orders->width() - 35) * 0.20));
}

// ---- pending orders ------------------------------------------------------------------

class PendingOrdersTest : public MainWindowTest {
protected:
    // Every order belongs to Kovács János, because no seed names a customer.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        seedCustomers({{"Kovács János"}});
        seedOrders({
            {1},  // pending today
            {2, 1},  // pending, for tomorrow
            {3, 0, "I"},  // handed over
            {4, 0, "N", "I"},  // cancelled
            {5, 0, "I", "N", "I"},  // settled
            {6, -1},  // pending since yesterday
        });
    }
};

TEST_F(PendingOrdersTest, OnlyPendingShowsWhatWaitsForACourier)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    // The filter is on at start. Only 00001 and 00006 are due and open: 00002 is for the next day,
    // 00003 and 00005 are handed over, and 00004 is cancelled.
    EXPECT_TRUE(w.onlyPending());
    EXPECT_TRUE(w.action("aSzur")->isChecked());
    EXPECT_EQ(orderSerials(), QStringList({"00001", "00006"}));
    EXPECT_TRUE(w.orders()->sql().contains(
        QStringLiteral("\nWHERE (dat_kiadni<='03/15/2024') AND (storno='N') AND (kiadva='N')\n")));

    // With the filter off, every order except the cancelled 00004 is listed.
    w.runCommand("aSzur");
    EXPECT_FALSE(w.action("aSzur")->isChecked());
    EXPECT_EQ(orderSerials(), QStringList({"00001", "00002", "00003", "00005", "00006"}));
    const PendingOrders* list = w.orders();
    for (int row = 0; row < list->rowCount(); ++row) {
        // Only the handed-over rows, 00003 and 00005, carry colour roles in column 6.
        const bool handedOver = list->field(row, QStringLiteral("kiadva")).toString() == QLatin1String("I");
        EXPECT_EQ(list->index(row, 6).data(Qt::ForegroundRole),
                  handedOver ? QVariant(PendingOrders::HandedOverText()) : QVariant())
            << row;
        EXPECT_EQ(list->index(row, 6).data(Qt::BackgroundRole),
                  handedOver ? QVariant(PendingOrders::HandedOverBackground()) : QVariant())
            << row;
    }

    w.runCommand("aSzur");
    EXPECT_EQ(orderSerials(), QStringList({"00001", "00006"}));
}

TEST_F(PendingOrdersTest, TitleClickReversesTheOrderAndTheFilterKeepsIt)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    w.runCommand("aSzur");  // all but cancelled
    const QStringList ascending = {"00001", "00002", "00003", "00005", "00006"};
    ASSERT_EQ(orderSerials(), ascending);

    // Clicking the title of column 3 reverses the list and puts the cursor on the first row.
    Child<QTableView>(&w, "grdRendeles")->horizontalHeader()->sectionClicked(3);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(orderSerials(), descending);
    EXPECT_EQ(w.currentOrderRow(), 0);

    // The descending order survives switching the filter back on, so only 00006 and 00001 remain,
    // in that order.
    w.runCommand("aSzur");  // the filter replaces only its own line
    EXPECT_EQ(orderSerials(), QStringList({"00006", "00001"}));
    w.runCommand("aSzur");
    Child<QTableView>(&w, "grdRendeles")->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(orderSerials(), ascending);
}

TEST_F(PendingOrdersTest, OrderSearchPositionsOnTheSerial)
{
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;  // text that is no number shows no box
    w.runCommand("aSzur");
    struct Case {
        const char* typed;
        const char* current;
    };
    // Text that matches no serial, such as "x", "99", "" or "1a", keeps the order that was current
    // before.
    const Case cases[] = {{"3", "00003"}, {"x", "00003"}, {"99", "00003"}, {"6", "00006"},
                          {"", "00006"},  {"1", "00001"}, {"1a", "00001"}, {"5", "00005"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Child<QLineEdit>(&w, "edRendelesKeres")->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(currentOrderSerial(), QString::fromLatin1(c.current));
    }
}

TEST_F(PendingOrdersTest, TypingIntoTheOrderGridStartsAnOrderSearch)
{
    Tfrm_Main& w = start();
    showActive();
    w.runCommand("aSzur");
    Child<QTableView>(&w, "grdRendeles")->setFocus();
    // A digit typed in the grid starts the search with that digit and positions the cursor. Down
    // then hands focus back to the grid.
    QTest::keyClick(Child<QTableView>(&w, "grdRendeles"), Qt::Key_5);
    EXPECT_TRUE(Child<QLineEdit>(&w, "edRendelesKeres")->hasFocus());
    EXPECT_EQ(Child<QLineEdit>(&w, "edRendelesKeres")->text(), QStringLiteral("5"));
    EXPECT_EQ(currentOrderSerial(), QStringLiteral("00005"));
    QTest::keyClick(Child<QLineEdit>(&w, "edRendelesKeres"), Qt::Key_Down);
    EXPECT_TRUE(Child<QTableView>(&w, "grdRendeles")->hasFocus());
}

TEST_F(PendingOrdersTest, RefreshShowsOrdersOfOtherWorkstationsAndKeepsTheCustomer)
{
    // In name order Ács, Kovács and Zala follow each other, so index 2 is Zala Zoé.
    seedCustomers({{"Ács Ádám"}, {"Zala Zoé"}});
    Tfrm_Main& w = start();
    ScriptedResponder noDialogs;
    Child<QTableView>(&w, "grdUgyfel")->setCurrentIndex(w.customers()->index(2, 0));
    ASSERT_EQ(currentCustomerName(), QStringLiteral("Zala Zoé"));
    // Rows are written on the window's own connection behind the grids, so neither list changes
    // until aFrissit.
    ExecSql(
        QStringLiteral("INSERT INTO rendeles (ssz,datum,ugyfel,kiadva,storno,futelszamol,dat_kiadni) "
                       "VALUES (7,'03/15/2024',1,'N','N','N','03/15/2024');"));
    ExecSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,torolve) VALUES ('Bodor Béla','N');"));
    EXPECT_EQ(orderSerials(), QStringList({"00001", "00006"}));
    w.runCommand("aFrissit");
    EXPECT_EQ(orderSerials(), QStringList({"00001", "00006", "00007"}));
    // Four customers: Ács, Kovács, Zala and the newly inserted Bodor Béla.
    EXPECT_EQ(customerNames().size(), 4);
    EXPECT_EQ(currentCustomerName(), QStringLiteral("Zala Zoé"));
}

}  // namespace
