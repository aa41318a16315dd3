/*
 * Tests courier settlement and the courier register on the demo folder, with orders added through
 * CourierFolderTest. DraftSettlement collects a courier's handed-over, unsettled orders into a
 * count and a turnover. SettleCourier then writes a futarszamol row, a wage expense and a turnover
 * income to the cash book, and marks the orders with the settlement's number. The tests check the
 * booked amounts, settling twice, orders added after the draft, failure part-way, and codes that
 * stay taken after deletion.
 */
#include <gtest/gtest.h>

#include "courier_fixture.h"
#include "couriers/courier_choice.h"
#include "couriers/courier_register.h"
#include "couriers/courier_settlement.h"

namespace {

using SettlementTest = CourierFolderTest;
using RegisterTest = CourierFolderTest;

// One futarszamol row as read back, with fields in the column order of the query below.
struct SettlementRow {
    QString futar;
    QDate datum;
    int cimek;
    double forgalom, napidij, cimpenz, kiszallas, jegy, leadando;
};

SettlementRow ReadSettlement(int futarszamol)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("SELECT futar,datum,cimek,forgalom,napidij,cimpenz,kiszallas,jegy,leadando FROM futarszamol "
                       "WHERE futarszamol = :n;"));
    q.bind(QStringLiteral("n"), futarszamol);
    q.open();
    EXPECT_TRUE(q.first());
    return {FieldText(q.value(0)),  FieldDate(q.value(1)),  FieldInt(q.value(2)),
            FieldFloat(q.value(3)), FieldFloat(q.value(4)), FieldFloat(q.value(5)),
            FieldFloat(q.value(6)), FieldFloat(q.value(7)), FieldFloat(q.value(8))};
}

SettlementPay ExamplePay(double forgalom)
{
    // Napidíj 5 000, címpénz 3 600, kiszállás 1 000 and jegy 2 000; leadando stays 0 until it is
    // computed from the turnover.
    SettlementPay pay{5000, 3600, 1000, 2000, 0};
    // Leadando leaves out the jegy: for 58 400 it gives 58 400 - 5 000 - 3 600 - 1 000 = 48 800.
    pay.leadando = Leadando(forgalom, pay.napidij, pay.cimpenz, pay.kiszallas);
    return pay;
}

// 12 orders worth 58 400; napidíj 5 000, címpénz 3 600, kiszállás 1 000, jegy 2 000, and a
// cash balance of 20 000.
TEST_F(SettlementTest, TheExampleBooksTheStatedRowsAndMarksTheOrders)
{
    std::vector<int> orders;
    // 11 orders of 5 000 plus one of 3 400 make 58 400 over 12 orders.
    for (int i = 0; i < 11; ++i)
        orders.push_back(addOrder(QStringLiteral("F03"), 5000));
    orders.push_back(addOrder(QStringLiteral("F03"), 3400));
    // An order of another courier and an order already settled must both stay out of the draft and
    // stay untouched.
    const int otherCourier = addOrder(QStringLiteral("F02"), 1500);
    const int alreadySettled = addOrder(QStringLiteral("F03"), 900, State::Settled);

    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QStringLiteral("Bodnár Gergő"));
    EXPECT_EQ(draft.cimek, 12);
    EXPECT_EQ(draft.forgalom, 58400);
    EXPECT_EQ(draft.datum, kToday);
    const SettlementPay pay = ExamplePay(draft.forgalom);
    EXPECT_EQ(pay.leadando, 48800);
    // The wage is napidíj + címpénz + kiszállás = 9 600, again without the jegy.
    EXPECT_EQ(Berkolt(pay), 9600);

    const SettlementOutcome outcome = SettleCourier(draft, pay);
    ASSERT_TRUE(outcome.done) << outcome.message.toStdString();
    const SettlementRow row = ReadSettlement(outcome.futarszamol);
    EXPECT_EQ(row.futar, "F03");
    EXPECT_EQ(row.datum, kToday);
    EXPECT_EQ(row.cimek, 12);
    EXPECT_EQ(row.forgalom, 58400);
    EXPECT_EQ(row.napidij, 5000);
    EXPECT_EQ(row.cimpenz, 3600);
    EXPECT_EQ(row.kiszallas, 1000);
    EXPECT_EQ(row.jegy, 2000);
    EXPECT_EQ(row.leadando, 48800);

    const std::vector<CashRow> cash = CashRows();
    ASSERT_EQ(cash.size(), 3u);
    // The wage is booked first, as an expense on the wage type: 20 000 - 9 600 = 10 400. The
    // turnover follows as income: 10 400 + 58 400 = 68 800.
    EXPECT_EQ(cash[1].kasszatip, kBerKoltseg);
    EXPECT_EQ(cash[1].bevetel, 0);
    EXPECT_EQ(cash[1].kiadas, 9600);
    EXPECT_EQ(cash[1].zaro, 10400);
    EXPECT_EQ(cash[1].szoveg, "Elsz: F03 2024.03.15");
    EXPECT_EQ(cash[1].datum, kToday);
    EXPECT_EQ(cash[2].kasszatip, kBevForg);
    EXPECT_EQ(cash[2].bevetel, 58400);
    EXPECT_EQ(cash[2].kiadas, 0);
    EXPECT_EQ(cash[2].zaro, 68800);
    EXPECT_EQ(cash[2].szoveg, "Bev: F03 2024.03.15");

    for (int rendeles : orders) {
        EXPECT_EQ(FieldText(OrderField(rendeles, QStringLiteral("futelszamol"))), "I");
        EXPECT_EQ(FieldInt(OrderField(rendeles, QStringLiteral("futarszamol"))), outcome.futarszamol);
    }
    EXPECT_EQ(FieldText(OrderField(otherCourier, QStringLiteral("futelszamol"))), "N");
    // The already settled order gets no settlement number, so it was not marked again.
    EXPECT_FALSE(OrderField(alreadySettled, QStringLiteral("futarszamol")).isValid());
}

// The second settlement of the day finds only what the first left; a dispatched order
// cancelled before settlement is counted and marked.
TEST_F(SettlementTest, TwoSettlementsOfOneCourierOnOneDayAndACancelledOrder)
{
    // A handed-over order counts even when cancelled; a pending one has no courier and is left
    // out.
    const int cancelled = addOrder(QStringLiteral("F01"), 2000, State::Cancelled);
    addOrder(QStringLiteral("F01"), 3000);
    addOrder(QStringLiteral("F01"), 999, State::Pending);  // not handed over: no courier
    const double demo = FieldFloat(OrderField(1, QStringLiteral("ar")));

    SettlementDraft first = DraftSettlement(QStringLiteral("F01"), QString());
    EXPECT_EQ(first.cimek, 3);
    // The demo's order 1 is F01's and unsettled, so its price is read rather than assumed; the
    // cancelled 2 000 and the 3 000 make up the other 5 000.
    EXPECT_EQ(first.forgalom, demo + 5000);
    // A wage of 1 000 and nothing else, with leadando given directly.
    const SettlementOutcome one = SettleCourier(first, {1000, 0, 0, 0, first.forgalom - 1000});
    ASSERT_TRUE(one.done);
    EXPECT_EQ(FieldText(OrderField(cancelled, QStringLiteral("futelszamol"))), "I");
    EXPECT_EQ(FieldInt(OrderField(cancelled, QStringLiteral("futarszamol"))), one.futarszamol);

    const int later = addOrder(QStringLiteral("F01"), 4200);
    // The second draft sees only the order added after the first settlement.
    SettlementDraft second = DraftSettlement(QStringLiteral("F01"), QString());
    EXPECT_EQ(second.cimek, 1);
    EXPECT_EQ(second.forgalom, 4200);
    const SettlementOutcome two = SettleCourier(second, {500, 0, 0, 0, 3700});
    ASSERT_TRUE(two.done);
    EXPECT_NE(two.futarszamol, one.futarszamol);
    EXPECT_EQ(FieldInt(OrderField(later, QStringLiteral("futarszamol"))), two.futarszamol);
    // Both settlements of the day keep their own rows.
    EXPECT_EQ(Count(QStringLiteral("futarszamol"), QStringLiteral("datum = '03/15/2024'")), 2);

    const std::vector<CashRow> cash = CashRows();
    ASSERT_EQ(cash.size(), 5u);
    EXPECT_EQ(cash[3].kiadas, 500);
    EXPECT_EQ(cash[4].bevetel, 4200);
    // The two pairs of entries chain: 20 000 - 1 000 + (demo + 5 000) - 500 + 4 200.
    EXPECT_EQ(cash[4].zaro, 20000 - 1000 + demo + 5000 - 500 + 4200);
}

TEST_F(SettlementTest, OkPressedTwiceSettlesOnce)
{
    addOrder(QStringLiteral("F03"), 5000);
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    const SettlementOutcome first = SettleCourier(draft, ExamplePay(draft.forgalom));
    // Settling the same draft again returns the first outcome and books nothing more: one
    // settlement row, and the opening entry plus two.
    const SettlementOutcome again = SettleCourier(draft, ExamplePay(draft.forgalom));
    ASSERT_TRUE(first.done);
    ASSERT_TRUE(again.done);
    EXPECT_EQ(again.futarszamol, first.futarszamol);
    EXPECT_EQ(again.forgalom, 5000);
    EXPECT_EQ(again.leadando, first.leadando);
    EXPECT_EQ(Count(QStringLiteral("futarszamol")), 1);
    EXPECT_EQ(CashRows().size(), 3u);
}

// An order handed to the courier on another workstation while the editor is open is in
// the count, the total and the marking alike; leadando follows the total.
TEST_F(SettlementTest, OrdersHandedOverWhileTheEditorIsOpenAreCountedAndMarkedTogether)
{
    addOrder(QStringLiteral("F03"), 5000);
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    const SettlementPay pay = ExamplePay(draft.forgalom);
    // Added after the draft was taken, so the draft's count and turnover are out of date.
    const int meanwhile = addOrder(QStringLiteral("F03"), 1200);
    DeleteCourier(QStringLiteral("F03"));  // deleted while the editor is open: the money is still counted

    // SettleCourier counts again when it books: 2 orders and 5 000 + 1 200 = 6 200. Leadando
    // becomes 6 200 - 9 600 = -3 400 from the pay's wage, not the -4 600 worked out for the draft.
    const SettlementOutcome outcome = SettleCourier(draft, pay);
    ASSERT_TRUE(outcome.done);
    EXPECT_EQ(outcome.cimek, 2);
    EXPECT_EQ(outcome.forgalom, 6200);
    EXPECT_EQ(outcome.leadando, 6200 - 9600);  // negative: shown, not refused
    const SettlementRow row = ReadSettlement(outcome.futarszamol);
    EXPECT_EQ(row.cimek, 2);
    EXPECT_EQ(row.forgalom, 6200);
    EXPECT_EQ(row.leadando, -3400);
    EXPECT_EQ(FieldInt(OrderField(meanwhile, QStringLiteral("futarszamol"))), outcome.futarszamol);
    EXPECT_EQ(CashRows().back().bevetel, 6200);
}

TEST_F(SettlementTest, ACourierWithoutOrdersBooksTheWageAndAZeroTurnover)
{
    // Without orders the draft counts 0, yet both cash entries are still written.
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    EXPECT_EQ(draft.cimek, 0);
    const SettlementOutcome outcome = SettleCourier(draft, {5000, 0, 0, 0, -5000});
    ASSERT_TRUE(outcome.done);
    const std::vector<CashRow> cash = CashRows();
    ASSERT_EQ(cash.size(), 3u);
    // 20 000 less the 5 000 wage leaves 15 000, and the zero turnover keeps it there.
    EXPECT_EQ(cash[1].zaro, 15000);
    EXPECT_EQ(cash[2].bevetel, 0);
    EXPECT_EQ(cash[2].zaro, 15000);
}

// A failure at any step leaves nothing behind and names the step.
TEST_F(SettlementTest, AFailurePartWayLeavesNothingBehind)
{
    // Each trigger aborts one write of the settlement, and the message must name that step. The
    // WHEN conditions on kiadas and bevetel pick out the wage entry or the turnover entry, since
    // both go to kassza.
    const struct {
        const char* trigger;
        const char* step;
    } cases[] = {
        {"CREATE TRIGGER t_fail BEFORE INSERT ON futarszamol BEGIN SELECT RAISE(ABORT,'nincs hely'); END;",
         "az elszámolás sorának írása"},
        {"CREATE TRIGGER t_fail BEFORE INSERT ON kassza WHEN NEW.kiadas > 0 BEGIN SELECT RAISE(ABORT,'nincs hely'); "
         "END;",
         "a bérköltség kassza tételének írása"},
        {"CREATE TRIGGER t_fail BEFORE INSERT ON kassza WHEN NEW.bevetel > 0 BEGIN SELECT RAISE(ABORT,'nincs hely'); "
         "END;",
         "a forgalom kassza tételének írása"},
        {"CREATE TRIGGER t_fail BEFORE UPDATE ON rendeles WHEN NEW.futarszamol > 0 BEGIN SELECT "
         "RAISE(ABORT,'nincs hely'); END;",
         "a rendelések elszámoltnak jelölése"},
    };
    // One order serves every case, because each failed attempt must leave it unsettled.
    const int order = addOrder(QStringLiteral("F03"), 5000);
    for (const auto& c : cases) {
        raw(c.trigger);
        SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
        const SettlementOutcome outcome = SettleCourier(draft, ExamplePay(draft.forgalom));
        EXPECT_FALSE(outcome.done) << c.step;
        // The message starts with the failure text, names the step and carries the database's own
        // error.
        EXPECT_TRUE(outcome.message.startsWith(SettlementText::Failed)) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QString::fromUtf8(c.step))) << outcome.message.toStdString();
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("nincs hely")));
        // After a failure the draft keeps -1 as its settlement number.
        EXPECT_EQ(draft.futarszamol, -1);
        EXPECT_EQ(Count(QStringLiteral("futarszamol")), 0) << c.step;
        EXPECT_EQ(CashRows().size(), 1u) << c.step;
        EXPECT_EQ(FieldText(OrderField(order, QStringLiteral("futelszamol"))), "N") << c.step;
        // Each round drops its trigger, so the next case meets only its own.
        raw("DROP TRIGGER t_fail;");
    }
    // With no trigger left, the settlement goes through.
    SettlementDraft draft = DraftSettlement(QStringLiteral("F03"), QString());
    EXPECT_TRUE(SettleCourier(draft, ExamplePay(draft.forgalom)).done);
}

TEST_F(RegisterTest, CodesAreUniqueForeverAndRequired)
{
    // A new record is a courier, with the courier role, by default.
    CourierRecord added = NewCourierRecord();
    EXPECT_TRUE(added.ofutar);
    EXPECT_EQ(added.beosztas, "Futár");
    added.futar = QStringLiteral("F04");
    added.futar_nev = QStringLiteral("Új Ödön");
    EXPECT_TRUE(SaveCourier(added, true).saved);

    const struct {
        const char* code;
        const QString& message;
    } refused[] = {{"F04", CourierText::CodeExists}, {"", CourierText::CodeRequired}};
    // A code already taken and an empty code are each refused with their own message, and both ask
    // for focus on the code field.
    for (const auto& c : refused) {
        CourierRecord again = NewCourierRecord();
        again.futar = QString::fromUtf8(c.code);
        const CourierSaveResult result = SaveCourier(again, true);
        EXPECT_FALSE(result.saved) << c.code;
        EXPECT_EQ(result.message, c.message) << c.code;
        EXPECT_TRUE(result.focusCode);
    }

    // A deleted courier's code is never given again; the register no longer lists it.
    const int order = addOrder(QStringLiteral("F04"), 1000);
    // Deleting keeps the record and the order's courier code: the code stays taken and ReadCourier
    // still finds it, while the register no longer lists it.
    DeleteCourier(QStringLiteral("F04"));
    CourierRecord reuse = NewCourierRecord();
    reuse.futar = QStringLiteral("F04");
    EXPECT_EQ(SaveCourier(reuse, true).message, CourierText::CodeExists);
    EXPECT_EQ(ReadCourier(QStringLiteral("F04"))->futar_nev, "Új Ödön");
    EXPECT_EQ(FieldText(OrderField(order, QStringLiteral("futar"))), "F04");
    QStringList listed;
    for (const CourierRecord& c : ReadCourierRegister())
        listed << c.futar;
    EXPECT_EQ(listed, QStringList({"F01", "F02", "F03", "K01"}));

    // An edit keeps the code and writes the rest.
    CourierRecord edited = *ReadCourier(QStringLiteral("F01"));
    edited.telefon = QStringLiteral("+36 30 123 4567");
    edited.ofutar = false;
    // Saving with false edits the existing record under its code.
    EXPECT_TRUE(SaveCourier(edited, false).saved);
    EXPECT_EQ(ReadCourier(QStringLiteral("F01"))->telefon, "+36 30 123 4567");
}

TEST_F(RegisterTest, ThePickerOffersCouriersOnlyAndNotTheDeleted)
{
    CourierRecord cashier = NewCourierRecord();
    cashier.futar = QStringLiteral("P01");
    cashier.futar_nev = QStringLiteral("Pénztáros Pál");
    // Neither a non-courier record nor a deleted courier is offered by the picker.
    cashier.ofutar = false;
    ASSERT_TRUE(SaveCourier(cashier, true).saved);
    DeleteCourier(QStringLiteral("F02"));
    QStringList offered;
    for (const CourierChoice& c : LoadCouriers(CourierInitialSql()))
        offered << c.futar;
    EXPECT_EQ(offered, QStringList({"F01", "F03"}));
}

}  // namespace
