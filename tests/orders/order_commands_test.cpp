/*
 * Tests the main window's order commands (edit, hand over, change courier, cancel, new order and
 * reprint) and the courier choice window, on orders seeded by addOrder(). Each test scripts with
 * ScriptedResponder the dialogs a command is expected to ask, in order. It then checks the order's
 * flags, Kovács János's mszam counter and, through the replaced openOrderForm service, which order
 * form would have opened. OtherWorkstation and HookedResponder let a second connection change an
 * order before or during a command's dialogs, to check that the command goes by the stored state.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "couriers/tfrm_futarvalaszt.h"
#include "foundation/core/password.h"
#include "foundation/core/services.h"
#include "lifecycle_fixture.h"
#include "orders/order_window_commands.h"
#include "support/find_child.h"
#include "support/modal_script.h"

namespace {

// Beall.toroljelszo holds only this password's hash. kTypePassword types the same text, so it
// passes the check.
const QString kPassword = QStringLiteral("Titok");
const std::vector<LifecycleTest::Line> kOrderLines = {{"201", 1, 2490}, {"901", 1, 150}};

enum class Cmd { Edit, HandOver, ChangeCourier, Cancel };

// Dispatches to the command under test; each takes the order id and a null parent.
OrderCommandResult RunCommand(Cmd cmd, int rendeles)
{
    switch (cmd) {
    case Cmd::Edit:
        return EditOrderCommand(rendeles, nullptr);
    case Cmd::HandOver:
        return HandOverCommand(rendeles, nullptr);
    case Cmd::ChangeCourier:
        return ChangeCourierCommand(rendeles, nullptr);
    case Cmd::Cancel:
        return CancelOrderCommand(rendeles, nullptr);
    }
    // Reached only for a value outside the enum.
    return {};
}

// One scripted dialog answer. A null value means the answer carries no value.
struct Answer {
    const char* kind;
    bool accepted;
    const char* value = nullptr;
};
const Answer kTypePassword{"text", true, "Titok"};
Answer Courier(const char* code)
{
    return {"frm_FutarValaszt", true, code};
}
const Answer kYes{"yesno", true};
const Answer kNo{"yesno", false};

// Queues the answers in the given order, converting each value from UTF-8.
void Script(ScriptedResponder& dialogs, const std::vector<Answer>& answers)
{
    for (const Answer& a : answers)
        dialogs.answer(QString::fromLatin1(a.kind), a.accepted, a.value ? QVariant(QString::fromUtf8(a.value)) : QVariant());
}

class OrderCommandsTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        // Sets the deletion password that Edit, Change courier and Cancel can ask for before
        // acting.
        Beall.toroljelszo = HashPassword(kPassword);
        // The order form is replaced by a recorder: each call appends (customer, order), so tests
        // see whether a form would have opened and for what.
        m_services->openOrderForm = [this](int ugyfel, int rendeles, QWidget*) { m_opened.emplace_back(ugyfel, rendeles); };
    }

    // Kovács János's mszam. Handing a pending order over raises it by one, which is the counted
    // field of the cases below.
    int counted() const { return CustomerStats(kKovacs).mszam.toInt(); }

    ScopedServices m_services;
    std::vector<std::pair<int, int>> m_opened;
};

TEST_F(OrderCommandsTest, StateTable)
{
    struct Case {
        const char* name;
        Seed seed;
        bool lehetstorno;
        Cmd cmd;
        std::vector<Answer> script;
        QString error;  // shown last; empty: none
        const char* futar;
        bool storno = false;
        bool formOpened = false;
        int counted = 0;
    };
    // After name come seed, lehetstorno, command, dialog answers, expected error, courier, then
    // storno, form opened and counted. E.g. "reassign" is a handed-over order answered yes, then
    // F03 chosen: no error, no count, courier F03. With lehetstorno on, a handed-over order may be
    // cancelled, but a settled one may neither be cancelled nor change courier.
    const Case cases[] = {
        {"edit pending", Seed::Pending, false, Cmd::Edit, {kTypePassword}, {}, "", false, true},
        {"edit handed over", Seed::HandedOver, false, Cmd::Edit, {kTypePassword}, OrderText::EditHandedOver, "F01"},
        {"edit settled", Seed::Settled, true, Cmd::Edit, {kTypePassword}, OrderText::EditHandedOver, "F01"},
        {"hand over", Seed::Pending, false, Cmd::HandOver, {Courier("F02")}, {}, "F02", false, false, 1},
        {"courier choice cancelled", Seed::Pending, false, Cmd::HandOver, {{"frm_FutarValaszt", false}}, {}, ""},
        {"not a courier", Seed::Pending, false, Cmd::HandOver, {Courier("K01")}, {}, ""},
        {"reassign", Seed::HandedOver, false, Cmd::HandOver, {kYes, Courier("F03")}, {}, "F03"},
        {"reassign declined", Seed::HandedOver, false, Cmd::HandOver, {kNo}, {}, "F01"},
        {"hand over settled", Seed::Settled, false, Cmd::HandOver, {}, OrderText::HandOverSettled, "F01"},
        {"courier of pending", Seed::Pending, false, Cmd::ChangeCourier, {}, OrderText::NotHandedOver, ""},
        {"courier of handed over", Seed::HandedOver, true, Cmd::ChangeCourier, {kTypePassword, Courier("F02")}, {}, "F02"},
        {"password cancelled", Seed::HandedOver, false, Cmd::ChangeCourier, {{"text", false}}, {}, "F01"},
        {"courier of settled", Seed::Settled, false, Cmd::ChangeCourier, {kTypePassword, Courier("F02")}, {}, "F02"},
        {"courier of settled, lehetstorno", Seed::Settled, true, Cmd::ChangeCourier, {}, OrderText::CancelSettled, "F01"},
        {"cancel pending", Seed::Pending, false, Cmd::Cancel, {kTypePassword, kYes}, {}, "", true},
        {"cancel declined", Seed::Pending, false, Cmd::Cancel, {kTypePassword, kNo}, {}, ""},
        {"cancel handed over", Seed::HandedOver, false, Cmd::Cancel, {}, OrderText::CancelHandedOver, "F01"},
        {"cancel handed over, lehetstorno", Seed::HandedOver, true, Cmd::Cancel, {kTypePassword, kYes}, {}, "F01", true},
        {"cancel settled", Seed::Settled, false, Cmd::Cancel, {}, OrderText::CancelHandedOver, "F01"},
        {"cancel settled, lehetstorno", Seed::Settled, true, Cmd::Cancel, {}, OrderText::CancelSettled, "F01"},
    };
    // Each case uses a fresh order of Kovács János, and the counter is compared with its value
    // just before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beall.lehetstorno = c.lehetstorno;
        m_opened.clear();
        const int order = addOrder(kKovacs, kOrderLines, c.seed);
        const int before = counted();
        {
            ScriptedResponder dialogs;
            Script(dialogs, c.script);
            // An expected error is answered after the scripted dialogs, since it is the last one
            // shown.
            if (!c.error.isEmpty())
                dialogs.answer("error", true);
            RunCommand(c.cmd, order);
            // Exactly the scripted dialogs plus the error: a skipped or extra dialog fails the
            // case here.
            ASSERT_EQ(dialogs.asked().size(), c.script.size() + (c.error.isEmpty() ? 0 : 1));
            for (const DialogRequest& asked : dialogs.asked())
                if (asked.kind == QLatin1String("yesno")) {
                    EXPECT_EQ(asked.text, c.cmd == Cmd::Cancel ? OrderText::AskCancel : OrderText::AskReassign);
                    EXPECT_EQ(asked.title, OrderText::Confirm);
                } else if (asked.kind == QLatin1String("text")) {
                    EXPECT_EQ(asked.title, QStringLiteral("Jelszó megadás"));
                }
            if (!c.error.isEmpty()) {
                EXPECT_EQ(dialogs.last().text, c.error);
            }
        }
        const OrderFlags flags = Flags(order);
        EXPECT_EQ(flags.futar, QString::fromLatin1(c.futar));
        EXPECT_EQ(flags.storno, c.storno);
        // Only a non-pending seed or a counted hand-over leaves the order handed over. A refused
        // choice such as K01 keeps it pending.
        EXPECT_EQ(flags.kiadva, c.seed != Seed::Pending || c.counted > 0);
        EXPECT_EQ(m_opened.size(), c.formOpened ? 1u : 0u);
        if (c.formOpened) {
            // -1 as customer: the form opens this existing order.
            EXPECT_EQ(m_opened.front(), std::make_pair(-1, order));
        }
        EXPECT_EQ(counted(), before + c.counted);
        // The hand-over guard is released after every command, refused ones included.
        EXPECT_FALSE(HandOverRunning());
    }
}

TEST_F(OrderCommandsTest, DeletePassword)
{
    const int handed = addOrder(kKovacs, kOrderLines, Seed::HandedOver);
    const int pending = addOrder(kKovacs, kOrderLines);
    // Without a password none is asked.
    Beall.toroljelszo.clear();
    {
        // With no password set, Edit opens the form at once, Change courier asks only for the
        // courier, and Cancel asks only the yes/no question.
        ScriptedResponder dialogs;
        EditOrderCommand(pending, nullptr);
        // Answers are added between the calls, each ready before the command that asks for it.
        dialogs.answer("frm_FutarValaszt", true, "F03");
        ChangeCourierCommand(handed, nullptr);
        dialogs.yes();
        CancelOrderCommand(pending, nullptr);
        EXPECT_EQ(dialogs.kinds(), QStringList({"frm_FutarValaszt", "yesno"}));
    }
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(Flags(handed).futar, "F03");
    EXPECT_TRUE(Flags(pending).storno);

    // The password is compared exactly: another letter case is refused.
    Beall.toroljelszo = HashPassword(kPassword);
    const int other = addOrder(kKovacs, kOrderLines);
    for (Cmd cmd : {Cmd::Edit, Cmd::Cancel}) {
        ScriptedResponder dialogs;
        // Lower-case "titok" is refused with an error for both Edit and Cancel. No form opens and
        // nothing is cancelled.
        dialogs.answer("text", true, "titok").answer("error", true);
        RunCommand(cmd, other);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Nem megfelelő jelszó"));
    }
    EXPECT_EQ(m_opened.size(), 1u);
    EXPECT_FALSE(Flags(other).storno);
}

TEST_F(OrderCommandsTest, NewOrder)
{
    // The customer's latest order, which NewOrderCommand returns as currentOrder.
    const int last = addOrder(kKovacs, kOrderLines);
    {
        // Nothing is scripted, so the command must ask no dialog.
        ScriptedResponder none;
        const OrderCommandResult result = NewOrderCommand(kKovacs, nullptr);
        EXPECT_TRUE(result.reloadOrders);
        EXPECT_TRUE(result.clearCustomerSearch);
        EXPECT_EQ(result.currentOrder, last);
    }
    ASSERT_EQ(m_opened.size(), 1u);
    // (customer, -1): a form for a new order.
    EXPECT_EQ(m_opened.front(), std::make_pair(kKovacs, -1));

    m_opened.clear();
    {
        ScriptedResponder dialogs;
        dialogs.answer("error", true);
        // A blocked customer gets the Blocked error, no form and no reload.
        const OrderCommandResult result = NewOrderCommand(kNemeth, nullptr);
        EXPECT_EQ(dialogs.last().text, OrderText::Blocked);
        EXPECT_FALSE(result.reloadOrders);
        EXPECT_TRUE(result.clearCustomerSearch);  // the search box is cleared all the same
    }
    {
        ScriptedResponder none;
        // With -1, no customer is chosen; nothing opens and there is nothing to reload or clear.
        const OrderCommandResult result = NewOrderCommand(-1, nullptr);
        EXPECT_FALSE(result.reloadOrders || result.clearCustomerSearch);
    }
    EXPECT_TRUE(m_opened.empty());
}

// The list was read while the order was pending; another workstation has acted since.
TEST_F(OrderCommandsTest, StaleListDecidesNothing)
{
    // A second engine connection on the same folder. Its UPDATE hands the pending order over to
    // F02 behind the operator's list.
    OtherWorkstation other(m_folder->folder());
    const int order = addOrder(kKovacs, kOrderLines);
    other.exec("UPDATE rendeles SET futar='F02',kiadva='I',dat_kiadva='03/15/2024' WHERE rendeles=" + SqlInt(order) + ";");

    struct Case {
        Cmd cmd;
        std::vector<Answer> script;
        QString last;
    };
    // Each command reads the order again. Edit still asks the password, then refuses. Cancel
    // refuses without asking. Hand over treats the order as handed over and asks to re-assign,
    // declined here.
    const Case cases[] = {
        {Cmd::Edit, {kTypePassword, {"error", true}}, OrderText::EditHandedOver},
        {Cmd::Cancel, {{"error", true}}, OrderText::CancelHandedOver},
        // Handing over asks whether to re-assign, as for any handed-over order.
        {Cmd::HandOver, {kNo}, OrderText::AskReassign},
    };
    for (const Case& c : cases) {
        ScriptedResponder dialogs;
        Script(dialogs, c.script);
        RunCommand(c.cmd, order);
        EXPECT_EQ(dialogs.last().text, c.last);
    }
    EXPECT_TRUE(m_opened.empty());
    EXPECT_EQ(Flags(order).futar, "F02");
    EXPECT_FALSE(Flags(order).storno);

    // Cancelled elsewhere: nothing is asked, the list is read again.
    other.exec("UPDATE rendeles SET storno='I' WHERE rendeles=" + SqlInt(order) + ";");
    for (Cmd cmd : {Cmd::Edit, Cmd::HandOver, Cmd::Cancel}) {
        ScriptedResponder dialogs;
        // Edit asks the password before it finds the order cancelled; the other two ask nothing.
        if (cmd == Cmd::Edit)
            Script(dialogs, {kTypePassword});
        EXPECT_TRUE(RunCommand(cmd, order).reloadOrders);
    }
}

TEST_F(OrderCommandsTest, ChangesWhileTheOperatorChoosesAreNotOverwritten)
{
    OtherWorkstation other(m_folder->folder());
    struct Case {
        const char* name;
        Seed seed;
        std::vector<Answer> script;  // the dialog the other workstation acts during comes last
        const char* otherSql;
        QString error;
        const char* futar;
        int counted;  // by the other workstation's statement
    };
    // In the first case, another workstation hands the order to F02 and counts it while the
    // operator is choosing F03. The choice is refused and mszam rises by one only. In the second
    // case the order is settled while the re-assignment question is open, so the hand-over is
    // refused and F01 stays.
    const Case cases[] = {
        {"handed over during the courier choice",
         Seed::Pending,
         {Courier("F03")},
         "UPDATE rendeles SET futar='F02',kiadva='I' WHERE rendeles=%1; UPDATE ugyfel SET mszam=mszam+1 WHERE ugyfel=1;",
         OrderText::EditHandedOver,
         "F02",
         1},
        {"settled during the re-assignment question",
         Seed::HandedOver,
         {kYes},
         "UPDATE rendeles SET futelszamol='I' WHERE rendeles=%1;",
         OrderText::HandOverSettled,
         "F01",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addOrder(kKovacs, kOrderLines, c.seed);
        const int before = counted();
        const auto stocks = Stocks();
        const QString hookKind = QString::fromLatin1(c.script.back().kind);
        // Runs the other workstation's statements once, when the last scripted kind is first
        // asked. %1 becomes the order id and the text is split on ';'.
        HookedResponder dialogs(hookKind, [&] {
            for (const QString& sql : QString::fromLatin1(c.otherSql).arg(order).split(';', Qt::SkipEmptyParts))
                other.exec(sql.trimmed() + ';');
        });
        Script(dialogs, c.script);
        // Re-assigning goes through yes and then a courier, so a courier answer is queued after
        // the yes.
        if (c.seed == Seed::HandedOver)
            dialogs.answer("frm_FutarValaszt", true, "F03");
        dialogs.answer("error", true);
        EXPECT_TRUE(HandOverCommand(order, nullptr).reloadOrders);
        EXPECT_EQ(dialogs.last().text, c.error);
        EXPECT_EQ(Flags(order).futar, QString::fromLatin1(c.futar));
        EXPECT_EQ(counted(), before + c.counted);
        // No raw material stock moves in either case.
        EXPECT_EQ(Stocks(), stocks);
    }
}

TEST_F(OrderCommandsTest, SecondPressWhileHandingOverDoesNothing)
{
    const int order = addOrder(kKovacs, kOrderLines);
    const int before = counted();
    OrderCommandResult nested;
    bool runningDuringChoice = false;
    // Presses Hand over again while the first press is at the courier choice.
    HookedResponder dialogs("frm_FutarValaszt", [&] {
        runningDuringChoice = HandOverRunning();
        // Asks nothing: the responder would fail on an unscripted dialog.
        nested = HandOverCommand(order, nullptr);
    });
    dialogs.answer("frm_FutarValaszt", true, "F02");
    EXPECT_TRUE(HandOverCommand(order, nullptr).reloadOrders);
    EXPECT_TRUE(runningDuringChoice);
    // The nested call returns at once without a reload, and the order is counted only once: before
    // + 1.
    EXPECT_FALSE(nested.reloadOrders);
    EXPECT_FALSE(HandOverRunning());
    EXPECT_EQ(counted(), before + 1);
}

TEST_F(OrderCommandsTest, ReceiptAgain)
{
    struct Case {
        const char* name;
        bool futarUtanNyom;
        QStringList kinds;
    };
    const Case cases[] = {
        {"FutarUtanNyom on", true, {"frm_FutarValaszt", "textpreview"}},
        {"FutarUtanNyom off", false, {"frm_FutarValaszt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Beall.FutarUtanNyom = c.futarUtanNyom;
        const int order = addOrder(kKovacs, kOrderLines);
        ScriptedResponder dialogs;
        dialogs.answer("frm_FutarValaszt", true, "F01");
        if (c.futarUtanNyom)
            dialogs.answer("textpreview", false);
        HandOverCommand(order, nullptr);
        EXPECT_EQ(dialogs.kinds(), c.kinds);
        if (c.futarUtanNyom) {
            // addOrder names each line "tétel " plus its code, so the receipt lists "tétel 201".
            EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("tétel 201")));
        }
    }

    const int order = addOrder(kKovacs, kOrderLines, Seed::HandedOver);
    ScriptedResponder dialogs;
    dialogs.answer("textpreview", false);
    // A handed-over order's receipt is shown again; -1 shows nothing, so only one preview is
    // asked.
    ReprintCommand(order, nullptr);
    ReprintCommand(-1, nullptr);
    EXPECT_EQ(dialogs.kinds(), QStringList({"textpreview"}));
}

}  // namespace

namespace {

TEST_F(OrderCommandsTest, CourierChoiceWindow)
{
    // A deleted courier and staff who are no couriers are not offered.
    exec("INSERT INTO futar (futar,futar_nev,torolve,ofutar) VALUES ('F04','Kovács Zoltán','I','I');");
    Tfrm_FutarValaszt window;
    window.show();
    auto listed = [&] {
        QStringList rows;
        for (int r = 0; r < Child<QTableView>(&window, "grdFutar")->model()->rowCount(); ++r)
            rows << Child<QTableView>(&window, "grdFutar")->model()->index(r, 0).data().toString();
        return rows;
    };
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Futár választás"));
    EXPECT_EQ(listed(), QStringList({"F01", "F02", "F03"}));
    EXPECT_EQ(window.countText(), QStringLiteral("Futárok száma: 3"));
    // Three couriers, the first current.
    EXPECT_EQ(window.positionText(), QStringLiteral("3: 1"));

    // Sorted by name: Bodnár, Fehér, Kis.
    Child<QTableView>(&window, "grdFutar")->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(listed(), QStringList({"F03", "F02", "F01"}));

    // A letter typed into the list starts a new search; the sort order stays.
    Child<QTableView>(&window, "grdFutar")->setFocus();
    // F goes into the search box. All three codes contain F, so nothing drops out and the name
    // order stays.
    QTest::keyClick(Child<QTableView>(&window, "grdFutar"), Qt::Key_F);
    EXPECT_EQ(Child<QLineEdit>(&window, "edKeres")->text(), QStringLiteral("f"));
    EXPECT_EQ(listed(), QStringList({"F03", "F02", "F01"}));  // every code has an F
    Child<QLineEdit>(&window, "edKeres")->clear();
    QTest::keyClick(Child<QLineEdit>(&window, "edKeres"), Qt::Key_H);
    // é is sent as the event's text with Key_unknown. "hé" then matches only Fehér Dániel.
    QTest::sendKeyEvent(QTest::Click, Child<QLineEdit>(&window, "edKeres"), Qt::Key_unknown, QStringLiteral("é"),
                        Qt::NoModifier);
    EXPECT_EQ(listed(), QStringList({"F02"}));  // Fehér
    EXPECT_EQ(window.countText(), QStringLiteral("Futárok száma: 1"));
    // The search compares the upper-cased name, and the name sort set earlier is kept in the SQL.
    EXPECT_TRUE(window.sql().contains(QStringLiteral("(UPPER(futar_nev) LIKE :keres))\nORDER BY futar_nev;")));

    Child<QLineEdit>(&window, "edKeres")->clear();
    // With the search cleared, the two Down presses (in the box, then in the grid) leave the
    // second row current: Fehér Dániel in name order.
    QTest::keyClick(Child<QLineEdit>(&window, "edKeres"), Qt::Key_Down);
    QTest::keyClick(Child<QTableView>(&window, "grdFutar"), Qt::Key_Down);
    EXPECT_EQ(window.positionText(), QStringLiteral("3: 2"));
    EXPECT_EQ(window.chosen().futar, QStringLiteral("F02"));
    EXPECT_EQ(window.chosen().futar_nev, QStringLiteral("Fehér Dániel"));
}

TEST_F(OrderCommandsTest, ChooseCourierThroughTheWindow)
{
    struct Case {
        const char* name;
        int key;
        CourierChoice expected;
    };
    // Typing "f02" leaves only F02. Return on the grid chooses that row; Esc gives an empty
    // choice.
    const Case cases[] = {
        {"Enter takes the current row", Qt::Key_Return, {"F02", QStringLiteral("Fehér Dániel")}},
        {"Esc cancels", Qt::Key_Escape, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalScript windows;
        windows.on("frm_FutarValaszt", [&](QWidget* window) {
            QTest::keyClicks(Child<QLineEdit>(window, "edKeres"), "f02");
            QTest::keyClick(Child<QLineEdit>(window, "edKeres"), Qt::Key_Down);
            QTest::keyClick(Child<QTableView>(window, "grdFutar"), Qt::Key(c.key));
        });
        // Shows the window, on which ModalScript runs the typing once.
        const CourierChoice chosen = ChooseCourierWithName(nullptr);
        EXPECT_EQ(windows.ran(), 1);
        EXPECT_EQ(chosen.futar, c.expected.futar);
        EXPECT_EQ(chosen.futar_nev, c.expected.futar_nev);
    }
}

}  // namespace
