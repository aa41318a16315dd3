/*
 * Exercises the order-entry routines on the fixture's demo database: serials per day, half-to-even
 * discount rounding, item lines with their packaging line, edits of quantity, price and extra,
 * renumbering on delete, promotion lines, delivery data, removal of a new order, and serial
 * uniqueness across concurrent connections. Most tests call one routine and then read the rows
 * back through LoadOrderHeader, LoadOrderLines, LineTexts or HeaderTotal, so the stored header
 * total is compared with the lines after the change. Clock::Set fixes the moment CreateOrder
 * stamps on the header. LineTexts renders a line as number, code, price x quantity and extra.
 */
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <cmath>
#include <limits>

#include "entry_fixture.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {

class OrderEntryTest : public EntryFixture {
protected:
    // Fails the test non-fatally when the code is not in the item table and returns a default
    // ItemRecord, so the remaining expectations still run and report.
    static ItemRecord Item(const QString& code)
    {
        const std::optional<ItemRecord> item = LookupItem(code);
        EXPECT_TRUE(item) << code.toStdString();
        return item.value_or(ItemRecord());
    }
};

TEST_F(OrderEntryTest, SerialIsTheDaysHighestPlusOneAndTheHeaderStartsPending)
{
    // The demo day has serials 1 to 3, the day before 1 and 2; the next day has none.
    const struct {
        QDate day;
        int ssz;
    } cases[] = {{kDay, 4}, {kDay, 5}, {kDay.addDays(1), 1}, {kDay.addDays(1), 2}, {kDay.addDays(-3), 1}};
    // Serials continue within a day, so the second kDay order gets 5; the empty following day
    // starts at 1, and so does three days back, a day with no orders.
    for (const auto& c : cases) {
        Clock::Set(QDateTime(c.day, QTime(18, 5, 30)));
        const int rendeles = CreateOrder(2);
        const std::optional<OrderHeader> h = LoadOrderHeader(rendeles);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->ssz, c.ssz) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(h->datum, c.day);
        EXPECT_EQ(h->ido, QTime(18, 5, 30));
        EXPECT_EQ(h->dat_kiadni, c.day);
        EXPECT_EQ(h->ido_kiadni, QTime(18, 5, 30));
        EXPECT_EQ(h->ugyfel, 2);
        EXPECT_EQ(h->ugyfel_nev, "Nagy Éva");
        // The header copies customer 2's name and discount (10) at creation, and its total starts
        // at 0.
        EXPECT_EQ(h->kedvezmeny, 10);
        EXPECT_EQ(h->ar, 0);
    }
    // The count of 5 holds only if the demo orders' ids are at most 5 and every order created
    // above is still in its starting state on all four columns.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles WHERE kiadva='N' AND storno='N' AND futelszamol='N' AND futar IS "
                    "NULL AND rendeles > 5;"),
              5);
}

TEST_F(OrderEntryTest, DiscountRoundsHalvesToEven)
{
    // The discount is list × percent / 100, rounded half to even and subtracted: 999 at 15 % gives
    // 149.85, rounded to 150, so 849; 125 at 10 % gives 12.5, rounded to 12, so 113.
    const struct {
        int list;
        int discount;
        int price;
    } cases[] = {
        {1250, 10, 1125},  // 125 off
        {125, 10, 113},  // 12.5 rounds to 12
        {135, 10, 121},  // 13.5 rounds to 14
        {2490, 10, 2241},  // 249
        {999, 15, 849},  // 149.85
        {1450, 0, 1450},  {0, 10, 0}, {1000, -5, 1050},  // a negative discount adds
        {-400, 10, -360},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscountedPrice(c.list, c.discount), c.price) << c.list << " at " << c.discount << " %";

    // Only discountable items, at the customer's discount as it stands now; NULL is none.
    EXPECT_EQ(LinePrice(Item("201"), 2), 2241);
    // Item 502 is not discountable, so customer 2's 10 % leaves its 390 whole; customer 1 gets
    // item 201 at its full 2490.
    EXPECT_EQ(LinePrice(Item("502"), 2), 390);
    EXPECT_EQ(LinePrice(Item("201"), 1), 2490);
    ExecSql("UPDATE ugyfel SET kedvezmeny=15 WHERE ugyfel=2;");
    EXPECT_EQ(LinePrice(Item("201"), 2), 2116);  // 373.5 rounds to 374
    ExecSql("UPDATE ugyfel SET kedvezmeny=NULL WHERE ugyfel=2;");
    EXPECT_EQ(LinePrice(Item("201"), 2), 2490);
}

TEST_F(OrderEntryTest, PackagingFollowsAtFullPriceAndTheSameQuantity)
{
    // The box itself discountable: still its full price.
    ExecSql("UPDATE cikkszam SET vankedv='I' WHERE cikkszam='901';");
    const int rendeles = CreateOrder(2);
    const ItemRecord pizza = Item("201");
    // AddItemLine appends the item and then, when its packaging code names an existing item, a
    // line for that item at its own list price and the same quantity; the box's vankedv flag does
    // not reduce it.
    const AddedLines added = AddItemLine(rendeles, pizza, LinePrice(pizza, 2), 2, "extra sajt");
    EXPECT_TRUE(added.packagingAdded);
    EXPECT_EQ(added.packagingCode, "901");
    EXPECT_EQ(LineTexts(rendeles), QStringList({"1 201 2241x2 extra sajt", "2 901 150x2"}));
    EXPECT_EQ(added.totals.osszsor, 2);
    EXPECT_EQ(added.totals.osszar, 2 * 2241 + 2 * 150);
    EXPECT_EQ(HeaderTotal(rendeles), 4782);

    // A packaging code that names nothing: the item alone, the code still the next preselection.
    ExecSql("UPDATE cikkszam SET gongyoleg='NINCS' WHERE cikkszam='101';");
    const AddedLines soup = AddItemLine(rendeles, Item("101"), 1305, 1, QString());
    EXPECT_FALSE(soup.packagingAdded);
    EXPECT_EQ(soup.packagingCode, "NINCS");
    // No packaging at all.
    const AddedLines water = AddItemLine(rendeles, Item("502"), 390, 3, QString());
    EXPECT_TRUE(water.packagingCode.isEmpty());
    EXPECT_EQ(LineTexts(rendeles), QStringList({"1 201 2241x2 extra sajt", "2 901 150x2", "3 101 1305x1", "4 502 390x3"}));
    EXPECT_EQ(HeaderTotal(rendeles), 4782 + 1305 + 1170);
}

TEST_F(OrderEntryTest, LineValuesAreStoredAsEnteredAndTheExtraCutToItsColumn)
{
    const int rendeles = CreateOrder(1);
    const QString sixty = QString("csípős, hagyma nélkül, extra sajt, dupla adag, külön").leftJustified(60, 'x');
    ASSERT_EQ(sixty.size(), 60);
    AddItemLine(rendeles, Item("101"), 1450, 1, sixty);
    AddItemLine(rendeles, Item("502"), 390, 1, QString());
    EXPECT_EQ(LoadOrderLines(rendeles).front().extra, sixty.left(50));

    // Quantities and prices are not checked for sign: 0 and negatives stand.
    const struct {
        int sor;
        int db;
        int ar;
        double total;
    } cases[] = {{1, 0, 1450, 390}, {1, -2, 1450, -2900 + 390}, {2, 1, 0, -2900}, {2, 2, -100, -3100}};
    for (const auto& c : cases) {
        SetLineQuantity(rendeles, c.sor, c.db);
        const OrderTotals totals = SetLinePrice(rendeles, c.sor, c.ar);
        EXPECT_EQ(totals.osszar, c.total);
        EXPECT_EQ(HeaderTotal(rendeles), c.total);
    }
    SetLineExtra(rendeles, 2, "hidegen");
    EXPECT_EQ(LineTexts(rendeles), QStringList({"1 101 1450x-2 " + sixty.left(50), "2 502 -100x2 hidegen"}));

    // The number dialog's value: halves to even, and nothing that does not fit the column.
    const struct {
        double value;
        std::optional<int> stored;
    } numbers[] = {{2.5, 2},
                   {3.5, 4},
                   {-2.5, -2},
                   {0, 0},
                   {2147483647.0, 2147483647},
                   {2147483648.0, std::nullopt},
                   {-1e12, std::nullopt},
                   {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                   {std::numeric_limits<double>::infinity(), std::nullopt}};
    // WholeNumber rounds half to even and gives nullopt outside the int range, for NaN and for
    // infinity; 2147483647 is the largest int and still fits, one more does not.
    for (const auto& n : numbers)
        EXPECT_EQ(WholeNumber(n.value), n.stored) << n.value;
}

TEST_F(OrderEntryTest, LineAndTotalStandOrFallTogether)
{
    const int rendeles = CreateOrder(1);
    // Each such line is worth (2^31 − 1)², so the two together come to 2^63 − 2^33 + 2, and a
    // third would carry the sum past 2^63.
    AddItemLine(rendeles, Item("101"), 2147483647, 2147483647, QString());
    AddItemLine(rendeles, Item("401"), 2147483647, 2147483647, QString());
    const double total = HeaderTotal(rendeles);
    // A third such line overflows the total: neither the line nor a new total is written.
    EXPECT_THROW(AddItemLine(rendeles, Item("201"), 2147483647, 2147483647, QString()), SqlError);
    EXPECT_EQ(LineTexts(rendeles).size(), 2);
    EXPECT_EQ(HeaderTotal(rendeles), total);
    // The same for a change of quantity.
    AddItemLine(rendeles, Item("502"), 390, 1, QString());
    EXPECT_THROW(SetLineQuantity(rendeles, 3, 2147483647), SqlError);
    EXPECT_EQ(LineTexts(rendeles).last(), "3 502 390x1");
    EXPECT_EQ(HeaderTotal(rendeles), total + 390);
}

TEST_F(OrderEntryTest, DeletingALineRenumbersTheRest)
{
    const int rendeles = CreateOrder(1);
    for (const char* code : {"101", "502", "401"})
        AddItemLine(rendeles, Item(code), Item(code).ar, 1, QString());
    const OrderTotals totals = DeleteLine(rendeles, 2);
    EXPECT_EQ(LineTexts(rendeles), QStringList({"1 101 1450x1", "2 401 1290x1"}));
    EXPECT_EQ(totals.osszsor, 2);
    EXPECT_EQ(HeaderTotal(rendeles), 1450 + 1290);

    // Lines left with gaps by an older program are closed up in their order as well.
    ExecSql(QString("UPDATE rendeles_sor SET sor=7 WHERE rendeles=%1 AND sor=2;").arg(rendeles));
    AddItemLine(rendeles, Item("502"), 390, 1, QString());  // becomes 8
    DeleteLine(rendeles, 1);
    EXPECT_EQ(LineTexts(rendeles), QStringList({"1 401 1290x1", "2 502 390x1"}));
    DeleteLine(rendeles, 2);
    DeleteLine(rendeles, 1);
    EXPECT_TRUE(LineTexts(rendeles).isEmpty());
    EXPECT_EQ(HeaderTotal(rendeles), 0);
}

TEST_F(OrderEntryTest, PromotionLineOnTheCurrentTotal)
{
    // The promotion item is not orderable; the lookup finds it all the same.
    ExecSql(
        "INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,vankedv,aktiv) "
        "VALUES ('999','Akció','Akció',0,-1,'N','N');");
    // AddPromotionLine adds the configured item once, quantity 1, at minus the percent of the
    // current total rounded half to even, only when promotions are on, the item exists and the
    // total is at least ertektol: 4000 gives −400, the remaining 3600 still meets 3000 and gives
    // −360, while 1125 gives −112.5, rounded to −112.
    const struct {
        const char* name;
        bool on;
        int ertektol;
        const char* code;
        int percent;
        int orderValue;
        QStringList promotions;  // price of each promotion line after two closings
        double total;
    } cases[] = {
        {"4000 at 10 %, closed twice", true, 3000, "999", 10, 4000, {"-400", "-360"}, 3240},
        {"threshold reached exactly", true, 4000, "999", 10, 4000, {"-400"}, 3600},
        {"halves to even", true, 0, "999", 10, 1125, {"-112", "-101"}, 912},
        {"below the threshold", true, 5000, "999", 10, 4000, {}, 4000},
        {"switched off", false, 0, "999", 10, 4000, {}, 4000},
        {"no such item", true, 0, "998", 10, 4000, {}, 4000},
        {"empty order, threshold 0", true, 0, "999", 10, 0, {"0", "0"}, 0},
    };
    for (const auto& c : cases) {
        Beall.vanakcio = c.on;
        Beall.ertektol = c.ertektol;
        Beall.kedvcikkszam = c.code;
        Beall.akcszaz = c.percent;
        const int rendeles = CreateOrder(1);
        if (c.orderValue)
            AddItemLine(rendeles, Item("502"), c.orderValue, 1, QString());
        AddPromotionLine(rendeles);
        AddPromotionLine(rendeles);
        QStringList promotions;
        for (const OrderLine& l : LoadOrderLines(rendeles)) {
            if (l.cikkszam != "999")
                continue;
            promotions << QString::number(l.ar);
            EXPECT_EQ(l.db, 1);
            EXPECT_EQ(l.cikkszam_nev, "Akció");
            // Promotion lines follow the single item line, or start at 1 on an empty order.
            EXPECT_EQ(l.sor, c.orderValue ? promotions.size() + 1 : promotions.size());
        }
        EXPECT_EQ(promotions, c.promotions) << c.name;
        EXPECT_EQ(HeaderTotal(rendeles), c.total) << c.name;
    }
}

TEST_F(OrderEntryTest, ClosingStoresTheDeliveryAndCancellingRemovesTheNewOrder)
{
    const int kept = CreateOrder(2);
    SaveDelivery(kept, kDay.addDays(1), QTime(9, 30), "Kapucsengő nem jó");
    std::optional<OrderHeader> h = LoadOrderHeader(kept);
    EXPECT_EQ(h->dat_kiadni, kDay.addDays(1));
    EXPECT_EQ(h->ido_kiadni, QTime(9, 30));
    EXPECT_EQ(h->megjegyzes, "Kapucsengő nem jó");

    const int before = Count("SELECT COUNT(*) FROM rendeles_sor;");
    const int rendeles = CreateOrder(2);
    AddItemLine(rendeles, Item("201"), 2241, 1, QString());
    EXPECT_TRUE(RemoveOrder(rendeles));
    EXPECT_FALSE(LoadOrderHeader(rendeles));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles_sor;"), before);
    EXPECT_TRUE(LoadOrderHeader(kept));

    // Handed to a courier at another desk while it was being taken: it stays whole.
    const int handed = CreateOrder(2);
    AddItemLine(handed, Item("101"), 1305, 1, QString());
    ExecSql(QString("UPDATE rendeles SET kiadva='I', futar='F01' WHERE rendeles=%1;").arg(handed));
    // Once kiadva is set the removal is refused with false, and neither the header nor the line is
    // touched.
    EXPECT_FALSE(RemoveOrder(handed));
    EXPECT_TRUE(LoadOrderHeader(handed));
    EXPECT_EQ(LineTexts(handed).size(), 1);
}

// Workstations taking orders for the same day at the same moment, each on its own
// connection to the folder.
TEST_F(OrderEntryTest, WorkstationsNeverShareASerial)
{
    constexpr int kDesks = 3;
    constexpr int kOrders = 150;
    // Only the desk that raises failures from 0 writes firstError, so it is written at most once
    // and is read only after every thread has finished.
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    QString firstError;
    std::vector<std::unique_ptr<QThread>> desks;
    for (int number = 1; number <= kDesks; ++number)
        desks.emplace_back(QThread::create([&, number] {
            const QString name = QStringLiteral("desk-%1").arg(number);
            try {
                OpenEngine(folder(), name);
                ++ready;
                while (ready < kDesks)
                    QThread::yieldCurrentThread();
                for (int i = 0; i < kOrders; ++i)
                    CreateOrder(number, name);
            } catch (const SqlError& e) {
                if (failures++ == 0)
                    firstError = e.message();
            }
            CloseEngine(name);
        }));
    // The day after kDay has no orders, so the serials must run from 1.
    Clock::Set(QDateTime(kDay.addDays(1), QTime(12, 0)));
    for (auto& desk : desks)
        desk->start();
    for (auto& desk : desks)
        ASSERT_TRUE(desk->wait(120000));
    EXPECT_EQ(failures, 0) << firstError.toStdString();

    const QString day = SqlDate(kDay.addDays(1));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles WHERE datum=" + day + ";"), kDesks * kOrders);
    // 450 rows with 450 distinct serials from 1 to 450 means that no serial was given twice and
    // none was skipped.
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT ssz) FROM rendeles WHERE datum=" + day + ";"), kDesks * kOrders);
    EXPECT_EQ(Count("SELECT MIN(ssz) FROM rendeles WHERE datum=" + day + ";"), 1);
    EXPECT_EQ(Count("SELECT MAX(ssz) FROM rendeles WHERE datum=" + day + ";"), kDesks * kOrders);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rendeles WHERE ugyfel=1 AND datum=" + day + ";"), kOrders);
}

}  // namespace
