/*
 * Tests the order browser model and its two windows over a fixed set of orders around 1–10 March
 * 2024. OrderBrowserTest::SetUp clears the demo orders and seeds eight through order(), which
 * rewrites the dates that addOrder() fixes. Open() and Rows() turn a model's contents into Row
 * values that gtest compares. The window tests drive Tfrm_RendelBong and Tfrm_RendelBong1Etel
 * through their actions, with ScriptedResponder answering each dialog as scripted. The command
 * test catches the modal windows with ModalScript.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "lifecycle_fixture.h"
#include "orders/order_browser.h"
#include "orders/order_window_commands.h"
#include "orders/tfrm_rendelbong.h"
#include "orders/tfrm_rendelbong1etel.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

// The period of every model and window opened below. Tóth Katalin's order, handed over on 1 March,
// shows that the first day counts; the order handed over on 11 March falls outside.
const QDate kFrom{2024, 3, 1};
const QDate kTo{2024, 3, 10};

// One row as the browser lists it.
struct Row {
    // Compared as display text, so the expected rows carry the browser's date format, e.g.
    // "2024.03.01".
    QString datum;  // as shown
    // Read from the model's rendel field. For the seeded orders it equals the serial ssz passed to
    // order(), e.g. 2 for Tóth Katalin.
    int rendel;
    QString ugyfel_nev;
    QString futar;
    double sumar;
    bool operator==(const Row&) const = default;
};

// Lets gtest print a mismatching Row field by field in failure messages.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.datum.toStdString() << " " << r.rendel << " " << r.ugyfel_nev.toStdString() << " " << r.futar.toStdString()
        << " " << r.sumar;
}

// Reads every row of an opened model. The date goes through data() with DisplayRole, so its
// formatting is checked too. The other fields go through field() and the Field* converters.
std::vector<Row> Rows(const OrderBrowserModel& model)
{
    std::vector<Row> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows.push_back({model.data(model.index(r, model.columnOf("datum")), Qt::DisplayRole).toString(),
                        FieldInt(model.field(r, "rendel")), FieldText(model.field(r, "ugyfel_nev")),
                        FieldText(model.field(r, "futar")), FieldFloat(model.field(r, "sumar"))});
    return rows;
}

// Orders around the period 1 - 10 March 2024. Listed: handed over inside the period by
// dat_kiadva, not cancelled, with a courier on the register.
class OrderBrowserTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        // The demo orders are removed, lines first, so only the orders seeded below can fall in
        // the period.
        exec("DELETE FROM rendeles_sor;");
        exec("DELETE FROM rendeles;");
        // Tóth Katalin: taken before the period, handed over on its first day.
        m_e = order(4, "F03", 2, {2024, 2, 28}, {2024, 3, 1}, {{"101", 1, 1450}});
        // Kovács János: two lines of the Margherita.
        m_a = order(1, "F01", 5, {2024, 3, 2}, {2024, 3, 2}, {{"201", 2, 2490}, {"901", 2, 150}, {"201", 1, 2490}});
        // Handed over, then cancelled.
        order(1, "F02", 6, {2024, 3, 3}, {2024, 3, 3}, {{"201", 1, 2490}}, Seed::Cancelled);
        // Taken inside the period, never handed over.
        order(2, nullptr, 7, {2024, 3, 4}, {}, {{"201", 1, 2490}});
        // Taken inside, handed over after the period.
        order(3, "F01", 8, {2024, 3, 5}, {2024, 3, 11}, {{"201", 1, 2490}});
        // A courier no longer on the register.
        order(5, "X99", 9, {2024, 3, 6}, {2024, 3, 6}, {{"201", 1, 2490}});
        // Kiss Anna: two orders with serial 3 of different days, handed over on one day.
        order(6, "F02", 3, {2024, 3, 7}, {2024, 3, 8}, {{"201", 1, 2490}});
        // Listed together with the order above as one Kiss Anna row with both values, 2490 + 1450
        // = 3940, as kKissRow expects.
        order(6, "F02", 3, {2024, 3, 8}, {2024, 3, 8}, {{"101", 1, 1450}});
    }

    // Inserts through addOrder(), then overwrites datum and, only when datKiadva is valid,
    // dat_kiadva. This is needed because addOrder() always dates an order 15 March and its
    // hand-over the day before.
    int order(int ugyfel, const char* futar, int ssz, const QDate& datum, const QDate& datKiadva,
              const std::vector<Line>& lines, Seed seed = Seed::HandedOver)
    {
        // Without a courier the order is seeded as pending whatever seed says, so futar stays null
        // and kiadva stays 'N'.
        const int id =
            addOrder(ugyfel, lines, futar ? seed : Seed::Pending, futar ? QString::fromLatin1(futar) : QString(), ssz);
        exec("UPDATE rendeles SET datum=" + SqlDate(datum) +
             (datKiadva.isValid() ? ",dat_kiadva=" + SqlDate(datKiadva) : QString()) + " WHERE rendeles=" + SqlInt(id) + ";");
        // addOrder() seeds a cancelled order as not handed over. Marking it handed over with its
        // courier here leaves storno as the only thing keeping it off the list.
        if (seed == Seed::Cancelled)
            exec("UPDATE rendeles SET kiadva='I',futar='" + QString::fromLatin1(futar) + "' WHERE rendeles=" + SqlInt(id) +
                 ";");
        return id;
    }

    // Opens a model of the given kind on kFrom..kTo. The item defaults to the Margherita code 201;
    // the Orders kind still lists orders without it, e.g. Tóth Katalin's 101 order.
    static std::vector<Row> Open(BrowserKind kind, const QString& search = QString(), const QString& item = "201")
    {
        OrderBrowserModel model(kind);
        model.setPeriod(kFrom, kTo);
        model.setItem(item, QString());
        model.setSearch(search);
        model.open();
        return Rows(model);
    }

    const Row kTothRow{"2024.03.01", 2, "Tóth Katalin", "F03", 1450};
    // 2 × 2490 + 2 × 150 + 2490 = 7770: all three lines of the order, the 901 line included.
    const Row kKovacsRow{"2024.03.02", 5, "Kovács János", "F01", 2 * 2490 + 2 * 150 + 2490};
    const Row kKissRow{"2024.03.08", 3, "Kiss Anna", "F02", 2490 + 1450};
    int m_a = -1;
    int m_e = -1;
};

// Left out are the cancelled order, the pending one, the one handed over on 11 March and the one
// of courier X99.
TEST_F(OrderBrowserTest, ListsTheOrdersHandedOverInThePeriod)
{
    EXPECT_EQ(Open(BrowserKind::Orders), (std::vector<Row>{kTothRow, kKovacsRow, kKissRow}));
}

TEST_F(OrderBrowserTest, SingleItemListsTheValueOfTheItemsLines)
{
    // Both Margherita lines of Kovács János; of Kiss Anna's two orders only the one with it.
    EXPECT_EQ(Open(BrowserKind::SingleItem), (std::vector<Row>{{"2024.03.02", 5, "Kovács János", "F01", 3 * 2490},
                                                               {"2024.03.08", 3, "Kiss Anna", "F02", 2490}}));
    // With item 101, Tóth Katalin's order and the second Kiss Anna order are listed, each at its
    // 1450 line.
    EXPECT_EQ(Open(BrowserKind::SingleItem, QString(), "101"),
              (std::vector<Row>{{"2024.03.01", 2, "Tóth Katalin", "F03", 1450}, {"2024.03.08", 3, "Kiss Anna", "F02", 1450}}));
}

TEST_F(OrderBrowserTest, SearchByCustomerCourierCodeOrCourierName)
{
    struct Case {
        const char* typed;
        std::vector<Row> rows;
    };
    // Matching ignores letter case and looks at the customer name, the courier code and the
    // courier name. The quote in "o'" just gives an empty list.
    const Case cases[] = {
        {"kov", {kKovacsRow}}, {"KIS", {kKovacsRow, kKissRow}},  // Kis Bálint delivered for Kovács János
        {"f03", {kTothRow}},   {"bálint", {kKovacsRow}},        {"o'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Open(BrowserKind::Orders, QString::fromUtf8(c.typed)), c.rows);
    }
}

TEST_F(OrderBrowserTest, OrderBrowserWindow)
{
    Tfrm_RendelBong window;
    ASSERT_TRUE(window.open(kFrom, kTo));
    window.resize(800, 400);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Rendelés böngésző"));
    EXPECT_EQ(window.periodLabel(), QStringLiteral("Időszak: 2024.03.01 - 2024.03.10"));
    EXPECT_EQ(window.statusPanel(1), window.periodLabel());
    // Three rows, the first current.
    EXPECT_EQ(window.statusPanel(0), QStringLiteral("3: 1"));
    QStringList shown;
    // Collects only the visible columns, each as its header and the text of row 2, the Kiss Anna
    // row. The courier column shows the name, and the price puts a space between thousands.
    for (int c = 0; c < window.model()->columnCount(); ++c)
        if (!Child<QTableView>(&window, "grdRendel")->isColumnHidden(c))
            shown << window.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + ' ' +
                         window.model()->data(window.model()->index(2, c), Qt::DisplayRole).toString();
    EXPECT_EQ(shown, QStringList({"Dátum 2024.03.08", "Ügyfél Kiss Anna", "Futár Fehér Dániel", "Ár 3 940"}));

    // The courier filter holds over the search, a new sort and the printout.
    {
        ScriptedResponder dialogs;
        dialogs.answer("frm_FutarValaszt", true, "F02");
        // Choosing F02 leaves only Kiss Anna's row of the three.
        window.action("aFutar")->trigger();
    }
    EXPECT_TRUE(window.action("aFutar")->isChecked());
    EXPECT_EQ(window.statusPanel(2), QStringLiteral("Futár: Fehér Dániel"));
    EXPECT_EQ(Rows(*window.model()), (std::vector<Row>{kKissRow}));
    Child<QTableView>(&window, "grdRendel")->setFocus();
    // A letter typed on the grid goes into the search box.
    QTest::keyClick(Child<QTableView>(&window, "grdRendel"), Qt::Key_K);
    EXPECT_EQ(Child<QLineEdit>(&window, "edKeres")->text(), QStringLiteral("k"));
    // The next letter goes on after it, not over it.
    QTest::qWait(10);
    QTest::keyClick(Child<QLineEdit>(&window, "edKeres"), Qt::Key_I);
    EXPECT_EQ(Child<QLineEdit>(&window, "edKeres")->text(), QStringLiteral("ki"));
    EXPECT_EQ(Rows(*window.model()), (std::vector<Row>{kKissRow}));
    // The signal is emitted directly, as a header click would, to sort by customer name. The SQL
    // gains the ORDER BY, and the filtered rows stay the same.
    Child<QTableView>(&window, "grdRendel")->horizontalHeader()->sectionClicked(window.model()->columnOf("ugyfel_nev"));
    EXPECT_TRUE(window.model()->sql().endsWith(QStringLiteral("\nORDER BY ugyfel_nev;")));
    EXPECT_EQ(Rows(*window.model()), (std::vector<Row>{kKissRow}));
    {
        ScriptedResponder dialogs;
        dialogs.answer("textpreview", false);
        // The preview is declined, but the responder still holds the listing text. That text shows
        // the courier filter applied to the printout.
        window.action("aNyomtat")->trigger();
        const QString listing = dialogs.last().text;
        EXPECT_TRUE(listing.contains(QStringLiteral("Időszak: 2024.03.01 - 2024.03.10")));
        EXPECT_TRUE(listing.contains(QStringLiteral("Kiss Anna")));
        EXPECT_FALSE(listing.contains(QStringLiteral("Kovács")));
    }
    // Pressed again it shows every courier.
    Child<QLineEdit>(&window, "edKeres")->clear();
    // The search box was cleared first, so all three rows come back once the filter is off.
    window.action("aFutar")->trigger();
    EXPECT_FALSE(window.action("aFutar")->isChecked());
    EXPECT_EQ(Rows(*window.model()).size(), 3u);

    // A new period starts from a month ago and today, and from the whole list.
    Child<QLineEdit>(&window, "edKeres")->setText("kov");
    {
        ScriptedResponder dialogs;
        // The dialog had opened with 15 February (a month before 15 March) and today. 8–8 March
        // keeps only the two serial-3 hand-overs, shown as one row, and the "kov" search is
        // cleared.
        dialogs.answer("period", true, QVariantList{QDate(2024, 3, 8), QDate(2024, 3, 8)});
        window.action("aIdoszak")->trigger();
        EXPECT_EQ(dialogs.last().value, QVariant(QVariantList{QDate(2024, 2, 15), kToday}));
    }
    EXPECT_EQ(window.periodLabel(), QStringLiteral("Időszak: 2024.03.08 - 2024.03.08"));
    EXPECT_EQ(Child<QLineEdit>(&window, "edKeres")->text(), QString());
    EXPECT_EQ(Rows(*window.model()), (std::vector<Row>{kKissRow}));
}

TEST_F(OrderBrowserTest, SingleItemWindow)
{
    Tfrm_RendelBong1Etel window;
    // Opens on the Margherita, code 201.
    ASSERT_TRUE(window.open("201", QStringLiteral("Margherita pizza 32 cm"), kFrom, kTo));
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Egy étel rendelés böngésző"));
    EXPECT_EQ(window.itemLabel(), QStringLiteral("Margherita pizza 32 cm"));
    EXPECT_EQ(window.periodLabel(), QStringLiteral("2024.03.01 - 2024.03.10"));
    // Column 1 of the first row, Kovács János's serial 5, is shown as "005".
    EXPECT_EQ(window.model()->data(window.model()->index(0, 1), Qt::DisplayRole), QVariant("005"));
    {
        ScriptedResponder dialogs;
        dialogs.answer("frm_CikkszamValaszt", true, "101");
        // Picking 101 changes the label and lists Tóth Katalin and Kiss Anna.
        window.action("aEtel")->trigger();
        EXPECT_EQ(dialogs.last().value, QVariant("201"));  // opens on the current item
    }
    EXPECT_EQ(window.itemLabel(), QStringLiteral("Gulyásleves"));
    EXPECT_EQ(Rows(*window.model()).size(), 2u);
    {
        ScriptedResponder dialogs;
        dialogs.answer("period", true, QVariantList{QDate(2024, 3, 5), QDate(2024, 3, 10)});
        // Unlike the order browser, the period dialog starts from the current period. 5–10 March
        // drops Tóth Katalin's 1 March order.
        window.action("aIdoszak")->trigger();
        EXPECT_EQ(dialogs.last().value, QVariant(QVariantList{kFrom, kTo}));  // from the current period
    }
    EXPECT_EQ(window.periodLabel(), QStringLiteral("Időszak: 2024.03.05 - 2024.03.10"));
    EXPECT_EQ(Rows(*window.model()), (std::vector<Row>{{"2024.03.08", 3, "Kiss Anna", "F02", 1450}}));
}

// Each command asks for the period first; declining it ends the command with no further dialog.
// The single-item command then asks for the item and stops when that is declined.
TEST_F(OrderBrowserTest, MainWindowCommandsAskPeriodAndItemFirst)
{
    {
        ScriptedResponder dialogs;
        dialogs.answer("period", false);
        OrderBrowserCommand(nullptr);
        dialogs.answer("period", true, QVariantList{kFrom, kTo}).answer("frm_CikkszamValaszt", false);
        SingleItemBrowserCommand(nullptr);
        EXPECT_EQ(dialogs.last().kind, QStringLiteral("frm_CikkszamValaszt"));
    }
    QString label;
    {
        // ModalScript runs the callback on the browser window the command shows, which reads its
        // label; ran() counts one such window.
        ModalScript windows;
        windows.on<Tfrm_RendelBong>([&](Tfrm_RendelBong* w) { label = w->periodLabel(); });
        ScriptedResponder dialogs;
        dialogs.answer("period", true, QVariantList{kFrom, kTo});
        OrderBrowserCommand(nullptr);
        EXPECT_EQ(dialogs.last().value, QVariant(QVariantList{QDate(2024, 2, 15), kToday}));
        EXPECT_EQ(windows.ran(), 1);
    }
    EXPECT_EQ(label, QStringLiteral("Időszak: 2024.03.01 - 2024.03.10"));

    {
        ModalScript windows;
        windows.on<Tfrm_RendelBong1Etel>([&](Tfrm_RendelBong1Etel* w) { label = w->itemLabel(); });
        ScriptedResponder dialogs;
        // 401 is the demo item whose name the window shows, "Somlói galuska".
        dialogs.answer("period", true, QVariantList{kFrom, kTo}).answer("frm_CikkszamValaszt", true, "401");
        SingleItemBrowserCommand(nullptr);
        EXPECT_EQ(windows.ran(), 1);
    }
    EXPECT_EQ(label, QStringLiteral("Somlói galuska"));
}

}  // namespace
