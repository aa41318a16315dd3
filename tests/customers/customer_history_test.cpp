/*
 * Exercises loading a customer's handed-over order lines and the window that lists and prints
 * them. The fixture extends the demo folder with orders in three states. This shows which orders
 * are left out and how line values come from unit price and quantity. It also covers how NULL
 * columns read, how the window's grid is titled, sized and navigated, and that Ctrl+P hands the
 * composed listing to the text preview.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "customers/customer_history.h"
#include "customers/customer_history_print.h"
#include "customers/tfrm_korabbi.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "support/data_folder.h"
#include "support/find_child.h"
#include "support/scripted_responder.h"
#include "support/test_environment.h"

namespace {

NewFolderOptions DemoFolder()
{
    NewFolderOptions options;
    options.demoData = true;
    return options;
}

// Only the columns the comparison checks, so the expected lists stay short.
struct Line {
    QString item;
    int db;
    double ar;
};

std::vector<Line> Lines(const CustomerHistory& history)
{
    std::vector<Line> lines;
    for (const HistoryLine& l : history.lines)
        lines.push_back({l.cikkszam_nev, l.db, l.ar});
    return lines;
}

// The double is compared exactly; the expected values are whole numbers.
bool operator==(const Line& a, const Line& b)
{
    return a.item == b.item && a.db == b.db && a.ar == b.ar;
}

// Lets gtest print a mismatching line readably.
void PrintTo(const Line& l, std::ostream* os)
{
    *os << l.item.toStdString() << " x" << l.db << " = " << l.ar;
}

// The demo folder: Kovács János (1) received one order yesterday. Two more orders of his
// are added: order 6 handed over today with a promotion line, order 7 waiting for a
// courier; and a cancelled one, order 8.
class CustomerHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_env.isValid());
        // Order 6 is handed over, 7 is not yet handed over, and 8 is handed over but cancelled;
        // only 6 should appear in the history.
        const struct {
            int rendeles;
            const char* kiadva;
            const char* storno;
        } orders[] = {{6, "I", "N"}, {7, "N", "N"}, {8, "I", "I"}};
        for (const auto& o : orders) {
            // Each added order belongs to customer 1 and is dated 1 March 2024.
            ExecSql(QString("INSERT INTO rendeles (rendeles,ssz,datum,ugyfel,kiadva,storno,ar) "
                            "VALUES (%1,9,'03/01/2024',1,'%2','%3',0);")
                        .arg(o.rendeles)
                        .arg(o.kiadva, o.storno));
            // Each order gets one line of 3 at a unit price of 1200, which comes back as a line
            // value of 3600.
            ExecSql(QString("INSERT INTO rendeles_sor (rendeles,sor,cikkszam_nev,ar,db,extra) "
                            "VALUES (%1,1,'Somlói galuska',1200,3,'sok csoki');")
                        .arg(o.rendeles));
        }
        ExecSql("INSERT INTO rendeles_sor (rendeles,sor,cikkszam_nev,ar,db) VALUES (6,2,'Akció',-360,1);");
    }

    // Members are built in declaration order: the environment, then the demo folder, then the
    // helper connection, which needs m_folder to exist already.
    TestEnvironment m_env;
    TempDataFolder m_folder{DemoFolder()};
    UseHelperConnection m_helpers{m_folder.connection()};
};

TEST_F(CustomerHistoryTest, HandedOverLinesNewestOrderFirstWithLineValues)
{
    const CustomerHistory history = LoadCustomerHistory(1);
    EXPECT_EQ(history.name, "Kovács János");
    // Order 6's two lines come first, in line order, then the demo order's three lines; orders 7
    // and 8 contribute nothing.
    const std::vector<Line> expected = {
        {"Somlói galuska", 3, 3600}, {"Akció", 1, -360}, {"Gulyásleves", 2, 2900}, {"Rántott csirkemell hasábbal", 2, 6580},
        {"Menüdoboz", 2, 240},
    };
    EXPECT_EQ(Lines(history), expected);
    EXPECT_EQ(history.lines.front().extra, "sok csoki");
    EXPECT_EQ(history.lines.front().datum, QDate(2024, 3, 1));
    // 3600 - 360 + 2900 + 6580 + 240 = 12960.
    EXPECT_DOUBLE_EQ(history.total, 3600 - 360 + 2900 + 6580 + 240);
}

TEST_F(CustomerHistoryTest, NoHandedOverOrderGivesAnEmptyListAndNullsReadAsZero)
{
    // Nagy Éva (2) has only an order waiting for a courier.
    const CustomerHistory none = LoadCustomerHistory(2);
    EXPECT_TRUE(none.lines.empty());
    // Even an existing customer gets an empty name when no line qualifies.
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.total, 0);

    ExecSql("UPDATE rendeles_sor SET db = NULL WHERE rendeles = 6 AND sor = 2;");
    ExecSql("UPDATE rendeles SET datum = NULL WHERE rendeles = 6;");
    const CustomerHistory upgraded = LoadCustomerHistory(1);
    ASSERT_EQ(upgraded.lines.size(), 5u);
    EXPECT_EQ(upgraded.lines[1].db, 0);
    // A NULL quantity reads as 0, and the line value, price times quantity, becomes 0 too.
    EXPECT_EQ(upgraded.lines[1].ar, 0);
    // The date belongs to the order, so the NULL shows on order 6's first line.
    EXPECT_FALSE(upgraded.lines[0].datum.isValid());
}

TEST_F(CustomerHistoryTest, WindowListsTheLinesAndPrintsTheListing)
{
    {
        Tfrm_Korabbi window;
        ASSERT_TRUE(window.open(1, "Kovács János"));
        EXPECT_EQ(window.windowTitle(), "Kovács János rendelései");
        QAbstractItemModel* model = Child<QTableView>(&window, "grdKorabbi")->model();
        ASSERT_EQ(model->rowCount(), 5);
        QStringList titles, first;
        for (int c = 0; c < model->columnCount(); ++c) {
            titles << model->headerData(c, Qt::Horizontal).toString();
            first << model->index(0, c).data().toString();
        }
        EXPECT_EQ(titles, QStringList({"Dátum", "Tétel", "Mennyiség", "Ár", "Extra"}));
        EXPECT_EQ(first, QStringList({"2024. 03. 01.", "Somlói galuska", "3", "3600", "sok csoki"}));
        EXPECT_EQ(model->index(1, 3).data().toString(), "-360");
        // The position text gives the row count, then the current row counted from 1.
        EXPECT_EQ(window.positionText(), "5: 1");

        window.resize(644, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The width left after 44 pixels is shared by percentage with integer division; for a room
        // of 600, column 1 gets 600 * 30 / 100 = 180.
        const int room = Child<QTableView>(&window, "grdKorabbi")->width() - 44;
        const int shares[] = {15, 30, 15, 15, 25};
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Child<QTableView>(&window, "grdKorabbi")->columnWidth(c), room * shares[c] / 100) << c;
        QTest::keyClick(Child<QTableView>(&window, "grdKorabbi"), Qt::Key_Down);
        EXPECT_EQ(window.positionText(), "5: 2");
    }

    ScriptedResponder dialogs;
    // Declining the preview still records the lines it was offered.
    dialogs.answer("textpreview", false);
    // The first window was destroyed at the end of its block, before this one opens.
    Tfrm_Korabbi window;
    // The listing is headed by the stored name, whatever the caller called the customer.
    ASSERT_TRUE(window.open(1, "Kovács"));
    EXPECT_TRUE(Child<QAction>(&window, "aNyomtat")->isEnabled());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(Child<QTableView>(&window, "grdKorabbi"), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(dialogs.kinds(), QStringList({"textpreview"}));
    EXPECT_EQ(window.history().lines.size(), 5u);
    EXPECT_EQ(dialogs.last().items, ComposeCustomerHistoryText("Kovács János", *CustomerHistoryRows(window.history())));
    QTest::keyClick(Child<QTableView>(&window, "grdKorabbi"), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
