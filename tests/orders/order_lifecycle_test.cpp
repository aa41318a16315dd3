/*
 * Checks how handing over, reassigning, changing the courier and cancelling an order affect its
 * flags, the customer's statistics and raw-material stock. SetUp marks one material as untracked
 * and another as deleted, adds a pending order and snapshots stocks and statistics, so every test
 * compares the effects of its steps against that state. Only the first hand-over counts the order
 * and takes recipe quantities off stock; later steps touch only the courier and time, refused or
 * gone steps change nothing, and a failing hand-over rolls back completely.
 */
#include <QSqlQuery>

#include "foundation/engine/sql_error.h"
#include "lifecycle_fixture.h"

namespace {

// Two Margherita pizzas (flour 0.25, mozzarella 0.15, tomato sauce 0.1 each), two pizza
// boxes (one box each), a line whose item no longer exists and a soup without a recipe.
const std::vector<LifecycleTest::Line> kPizzaOrder = {{"201", 2, 2490}, {"901", 2, 150}, {"777", 1, 500}, {"101", 1, 1450}};
// 2 x 2490 + 2 x 150 + 500 + 1450 = 7230, the amount the first hand-over adds to the customer's
// total.
constexpr double kPizzaOrderValue = 2 * 2490 + 2 * 150 + 500 + 1450;

class OrderLifecycleTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        // The sauce's stock is not kept, the flour is deleted: neither may change.
        exec("UPDATE gyujto SET kelldb='N' WHERE gyujto=5;");
        exec("UPDATE gyujto SET torolve='I' WHERE gyujto=1;");
        m_order = addOrder(kKovacs, kPizzaOrder);
        // The snapshots are taken after the material updates and the new order, so they hold the
        // state the steps start from.
        m_stocksBefore = Stocks();
        m_statsBefore = CustomerStats(kKovacs);
    }

    // Every raw material as before except the listed changes.
    void expectStocksChangedBy(const std::vector<std::pair<int, double>>& changes) const
    {
        const auto now = Stocks();
        // Rows are compared by position, so Stocks() must return the same materials in the same
        // order both times.
        ASSERT_EQ(now.size(), m_stocksBefore.size());
        for (size_t i = 0; i < now.size(); ++i) {
            double expected = m_stocksBefore[i].second;
            for (const auto& [gyujto, delta] : changes)
                if (gyujto == now[i].first)
                    expected += delta;
            // A tolerance of 1e-9 absorbs rounding in fractional quantities such as 2 x 0.15.
            EXPECT_NEAR(now[i].second, expected, 1e-9) << "gyujto " << now[i].first;
        }
    }

    int m_order = -1;
    std::vector<std::pair<int, double>> m_stocksBefore;
    Stats m_statsBefore;
};

TEST_F(OrderLifecycleTest, FirstHandOverCountsTheOrderAndTakesTheRecipesOffStock)
{
    // The fixture's clock stands at kToday, 12:00, which becomes the hand-over date and time.
    const StepResult result = HandOverOrder(m_order, "F02", false);
    EXPECT_EQ(result.outcome, StepOutcome::Done);

    const OrderFlags flags = Flags(m_order);
    EXPECT_EQ(flags.futar, "F02");
    EXPECT_TRUE(flags.kiadva);
    EXPECT_EQ(OrderField(m_order, "dat_kiadva").toDate(), kToday);
    EXPECT_EQ(OrderField(m_order, "ido_kiadva").toTime(), QTime(12, 0));

    const Stats stats = CustomerStats(kKovacs);
    // Counted once: the order count rises by 1 and the total by 7230, and the last-order date
    // becomes today.
    EXPECT_EQ(stats.mszam.toInt(), m_statsBefore.mszam.toInt() + 1);
    EXPECT_DOUBLE_EQ(stats.mertek.toDouble(), m_statsBefore.mertek.toDouble() + kPizzaOrderValue);
    EXPECT_EQ(stats.urendel.toDate(), kToday);

    // 2 x 0.15 mozzarella and 2 x 1 box; the untracked sauce and the deleted flour stay.
    expectStocksChangedBy({{kMozzarella, -0.3}, {kPizzadoboz, -2}});
}

TEST_F(OrderLifecycleTest, ReassignmentReplacesCourierAndTimeOnly)
{
    ASSERT_EQ(HandOverOrder(m_order, "F02", false).outcome, StepOutcome::Done);
    const Stats counted = CustomerStats(kKovacs);
    const auto stocks = Stocks();

    // Moving the clock to 9:45 the next day shows that a reassignment (true) rewrites the date and
    // time.
    Clock::Set(QDateTime(kToday.addDays(1), QTime(9, 45)));
    EXPECT_EQ(HandOverOrder(m_order, "F03", true).outcome, StepOutcome::Done);
    EXPECT_EQ(Flags(m_order).futar, "F03");
    EXPECT_EQ(OrderField(m_order, "dat_kiadva").toDate(), kToday.addDays(1));
    EXPECT_EQ(OrderField(m_order, "ido_kiadva").toTime(), QTime(9, 45));
    // Reassigning neither counts the order again nor takes stock again.
    EXPECT_EQ(CustomerStats(kKovacs), counted);
    EXPECT_EQ(Stocks(), stocks);

    // "Futár javít" changes the courier and nothing else, not even the time.
    EXPECT_EQ(ChangeOrderCourier(m_order, "F01", false).outcome, StepOutcome::Done);
    EXPECT_EQ(Flags(m_order).futar, "F01");
    EXPECT_EQ(OrderField(m_order, "ido_kiadva").toTime(), QTime(9, 45));
    EXPECT_EQ(CustomerStats(kKovacs), counted);
    EXPECT_EQ(Stocks(), stocks);
}

TEST_F(OrderLifecycleTest, SecondFirstHandOverIsRefusedAndCountsNothing)
{
    // A second press, or another workstation, after the first hand-over went through.
    ASSERT_EQ(HandOverOrder(m_order, "F02", false).outcome, StepOutcome::Done);
    // A first hand-over of an order already handed over is refused, leaving courier F02 and the
    // single count.
    const StepResult second = HandOverOrder(m_order, "F03", false);
    EXPECT_EQ(second.outcome, StepOutcome::Refused);
    EXPECT_EQ(second.refusal, OrderText::EditHandedOver);

    EXPECT_EQ(Flags(m_order).futar, "F02");
    EXPECT_EQ(CustomerStats(kKovacs).mszam.toInt(), m_statsBefore.mszam.toInt() + 1);
    expectStocksChangedBy({{kMozzarella, -0.3}, {kPizzadoboz, -2}});
}

TEST_F(OrderLifecycleTest, StepsOnSettledCancelledOrMissingOrdersChangeNothing)
{
    // These seeded orders have courier F01 when settled or handed over, and the cancelled one
    // already has its cancel flag set.
    const int settled = addOrder(kKovacs, kPizzaOrder, Seed::Settled);
    const int cancelled = addOrder(kKovacs, kPizzaOrder, Seed::Cancelled);
    const int handed = addOrder(kKovacs, kPizzaOrder, Seed::HandedOver);
    struct Case {
        const char* name;
        std::function<StepResult()> step;
        StepOutcome outcome;
        QString refusal;
    };
    const Case cases[] = {
        {"hand over settled", [&] { return HandOverOrder(settled, "F02", false); }, StepOutcome::Refused,
         OrderText::HandOverSettled},
        {"reassign settled", [&] { return HandOverOrder(settled, "F02", true); }, StepOutcome::Refused,
         OrderText::HandOverSettled},
        {"hand over cancelled", [&] { return HandOverOrder(cancelled, "F02", false); }, StepOutcome::Gone, {}},
        {"hand over missing", [&] { return HandOverOrder(9999, "F02", false); }, StepOutcome::Gone, {}},
        {"courier of pending", [&] { return ChangeOrderCourier(m_order, "F02", false); }, StepOutcome::Refused,
         OrderText::NotHandedOver},
        {"courier of settled, lehetstorno", [&] { return ChangeOrderCourier(settled, "F02", true); }, StepOutcome::Refused,
         OrderText::CancelSettled},
        {"cancel handed over", [&] { return CancelOrder(handed, false); }, StepOutcome::Refused, OrderText::CancelHandedOver},
        {"cancel settled, lehetstorno", [&] { return CancelOrder(settled, true); }, StepOutcome::Refused,
         OrderText::CancelSettled},
        {"cancel cancelled", [&] { return CancelOrder(cancelled, false); }, StepOutcome::Gone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepResult result = c.step();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.refusal, c.refusal);
    }
    // After every refused or gone step, each order keeps the courier and cancel flag it was seeded
    // with.
    for (int order : {settled, cancelled, handed, m_order}) {
        const OrderFlags flags = Flags(order);
        EXPECT_EQ(flags.futar, order == settled || order == handed ? QStringLiteral("F01") : QString());
        EXPECT_EQ(flags.storno, order == cancelled);
    }
    EXPECT_EQ(CustomerStats(kKovacs), m_statsBefore);
    EXPECT_EQ(Stocks(), m_stocksBefore);
}

TEST_F(OrderLifecycleTest, CancellingGivesNothingBack)
{
    ASSERT_EQ(HandOverOrder(m_order, "F02", false).outcome, StepOutcome::Done);
    const Stats counted = CustomerStats(kKovacs);
    const auto stocks = Stocks();
    // Cancelling a handed-over order is allowed with the lehetstorno argument set to true.
    EXPECT_EQ(CancelOrder(m_order, true).outcome, StepOutcome::Done);
    EXPECT_TRUE(Flags(m_order).storno);
    // The order's lines stay in place after cancelling, as many as were entered.
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM rendeles_sor WHERE rendeles=") + SqlInt(m_order) + ";", 0),
              int(kPizzaOrder.size()));
    EXPECT_EQ(CustomerStats(kKovacs), counted);
    EXPECT_EQ(Stocks(), stocks);
}

TEST_F(OrderLifecycleTest, HandOverIsAllOrNothing)
{
    // Each sabotage makes a statement after the statistics and the order update fail.
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        {"stock update fails",
         "CREATE TRIGGER no_stock BEFORE UPDATE ON gyujto BEGIN SELECT RAISE(ABORT, 'stock locked'); END;"},
        {"recipes gone", "DROP TABLE cikkgyujto;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh folder, so one case's sabotage cannot leak into the next
        // and the snapshots match.
        TearDown();
        SetUp();
        QSqlQuery sabotage(m_folder->db());
        ASSERT_TRUE(sabotage.exec(QString::fromLatin1(c.sql)));
        // The failing statement surfaces as an SqlError thrown out of the step.
        EXPECT_THROW(HandOverOrder(m_order, "F02", false), SqlError);

        const OrderFlags flags = Flags(m_order);
        EXPECT_FALSE(flags.kiadva);
        EXPECT_TRUE(flags.futar.isEmpty());
        // The hand-over date being invalid shows the earlier order update was undone too.
        EXPECT_FALSE(OrderField(m_order, "dat_kiadva").isValid());
        EXPECT_EQ(CustomerStats(kKovacs), m_statsBefore);
        EXPECT_EQ(Stocks(), m_stocksBefore);
    }
}

TEST_F(OrderLifecycleTest, NullStockStartsFromZero)
{
    exec("UPDATE gyujto SET db=NULL WHERE gyujto=2;");
    // A NULL stock is taken as zero, so subtracting 0.3 leaves -0.3.
    GyujtoLevonas(kMozzarella, 0.3);
    EXPECT_NEAR(Stock(kMozzarella), -0.3, 1e-9);
    // No lower bound either.
    GyujtoLevonas(kMozzarella, 1);
    // Stock may go below zero: another 1 gives -1.3.
    EXPECT_NEAR(Stock(kMozzarella), -1.3, 1e-9);
}

}  // namespace
