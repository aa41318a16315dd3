// Whatever reaches the search of the order browser, the courier choice or the item picker
// is searched for as text: it runs nothing, loses nothing, and the list keeps working.
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include "couriers/tfrm_futarvalaszt.h"
#include "lifecycle_fixture.h"
#include "orders/order_browser.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "orders/tfrm_rendelbong.h"
#include "support/hostile_text.h"

namespace {

QStringList Column(const QAbstractItemModel& model, int column)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.index(row, column).data().toString();
    return values;
}

// The demo restaurant with one more customer, courier and item named HostileSeed().
class SearchTextTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        Query q(HelperConnection());
        q.setSql(QStringLiteral("INSERT INTO ugyfel (ugyfel_nev,torolve) VALUES (:v,'N');"));
        q.bind(QStringLiteral("v"), HostileSeed());
        q.exec();
        addOrder(int(q.lastInsertId()), {{"101", 1, 1450}}, Seed::HandedOver, QStringLiteral("F01"));
        for (const char* sql :
             {"INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('FX',:v,'N','I');",
              "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,aktiv) VALUES ('X1',:v,'Egyéb',10,'I');"}) {
            Query seed(HelperConnection());
            seed.setSql(QString::fromUtf8(sql));
            seed.bind(QStringLiteral("v"), HostileSeed());
            seed.exec();
        }
        m_before = TableCounts(HelperConnection());
    }
    void TearDown() override
    {
        EXPECT_EQ(TableCounts(HelperConnection()), m_before);
        LifecycleTest::TearDown();
    }

    // Each text as the list gets it: typed, after a Backspace, again after a click on a
    // column's title, and the search cleared at the end. `search` and `sort` act, `listed`
    // reads the list's names.
    static void Run(const std::function<void(const QString&)>& search, const std::function<void(int)>& sort,
                    const std::function<QStringList()>& listed, const QString& seedName, int everything)
    {
        const auto names = [&] { return listed().join(QStringLiteral(" | ")).toStdString(); };
        for (const HostileText& h : HostileTexts()) {
            SCOPED_TRACE(h.what);
            const std::string found = h.inSeed ? seedName.toStdString() : std::string();
            try {
                search(h.text);
                EXPECT_EQ(names(), found);
                search(Backspace(h.text));
                sort(1);
                search(h.text);
                EXPECT_EQ(names(), found);
                sort(0);
                EXPECT_EQ(names(), found);
                search(QString());
                EXPECT_EQ(listed().size(), everything);
            } catch (const SqlError& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    }

    std::string m_before;
};

TEST_F(SearchTextTest, OrderBrowser)
{
    for (const BrowserKind kind : {BrowserKind::Orders, BrowserKind::SingleItem}) {
        OrderBrowserModel model(kind);
        model.setPeriod(kToday.addDays(-1), kToday);
        model.setItem(QStringLiteral("101"), QString());
        model.open();
        const int everything = model.rowCount();
        ASSERT_GT(everything, 0);
        Run(
            [&](const QString& text) {
                model.setSearch(text);
                model.open();
            },
            [&](int column) {
                model.setSortField(column ? QStringLiteral("ugyfel_nev") : QStringLiteral("datum"));
                model.open();
            },
            [&] { return Column(model, model.columnOf(QStringLiteral("ugyfel_nev"))); }, HostileSeed(), everything);
    }
}

TEST_F(SearchTextTest, CourierChoice)
{
    ScriptedResponder noDialogs;  // an error box fails the test
    Tfrm_FutarValaszt window;
    // The text as the window's search gets it, line breaks and all (the box itself keeps to
    // one line).
    Run([&](const QString& text) { emit window.searchEdit()->textChanged(text); },
        [&](int column) { emit window.grid()->horizontalHeader()->sectionClicked(column); },
        [&] { return Column(*window.grid()->model(), 0); }, QStringLiteral("FX"), 4);
}

TEST_F(SearchTextTest, ItemPicker)
{
    ScriptedResponder noDialogs;
    Tfrm_CikkszamValaszt picker;
    ASSERT_TRUE(picker.open());
    const int everything = picker.rowCount();
    Run([&](const QString& text) { emit picker.searchEdit()->textChanged(text); },
        [&](int column) { picker.sortByColumn(column); }, [&] { return Column(*picker.grid()->model(), 0); },
        QStringLiteral("X1"), everything);
}

TEST_F(SearchTextTest, SearchBoxesKeepToOneLine)
{
    Tfrm_FutarValaszt couriers;
    Tfrm_CikkszamValaszt items;
    Tfrm_RendelBong orders;
    for (QLineEdit* box : {couriers.searchEdit(), items.searchEdit(), orders.searchEdit()}) {
        SCOPED_TRACE(box->window()->metaObject()->className());
        box->setText(QStringLiteral("Fő utca 1.\r\n2. em.\n") + QChar(0) + QStringLiteral("x"));
        EXPECT_EQ(box->text(), QStringLiteral("Fő utca 1. 2. em.  x"));
    }
}

}  // namespace
