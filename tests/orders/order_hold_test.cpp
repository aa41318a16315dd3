// The hold of an order form on its order, between desks sharing the data folder: a desk
// that died leaves a hold nobody renews, and the next desk takes it over.
#include <QCoreApplication>
#include <QLabel>
#include <QSysInfo>
#include <QTimer>

#include <memory>

#include "foundation/core/password.h"
#include "foundation/engine/catalog.h"
#include "lifecycle_fixture.h"
#include "orders/order_lock.h"
#include "orders/order_window_commands.h"
#include "orders/tfrm_rendel.h"

namespace {

const std::vector<LifecycleTest::Line> kLines = {{"201", 1, 2490}, {"901", 1, 150}};
const QString kOtherDesk = QStringLiteral("PULT2 (anna, 4242)");
const QString kPassword = QStringLiteral("Titok");

class OrderHoldTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        m_now = Clock::Now();
        // Stores the hash of kPassword in Beall.toroljelszo, which the release prompts in the form
        // and command tests check; the lowercase "titok" typed there is therefore the wrong
        // password.
        Beall.toroljelszo = HashPassword(kPassword);
    }

    // Moves the fixture's m_now and the Clock the code under test reads by the same step, so holds
    // written by leaveHold stay relative to the time the locks see.
    void advance(int seconds)
    {
        m_now = m_now.addSecs(seconds);
        Clock::Set(m_now);
    }

    // The hold a form on another machine wrote, last renewed `secondsAgo` by its clock.
    void leaveHold(int rendeles, qint64 secondsAgo)
    {
        // A negative secondsAgo puts the renewal in the future: with secondsAgo -30 the stored
        // time is now plus 30 s, as a desk with a fast clock would write it.
        const qint64 renewed = m_now.toSecsSinceEpoch() - secondsAgo;
        // The row goes in through a separate connection to the same data folder, so it looks
        // written by another process; atveve and megujitva both get the renewal time, since %3
        // appears twice.
        OtherWorkstation other(m_folder->folder());
        other.exec(QStringLiteral("INSERT INTO mz_rendeles_zarolas (rendeles,kulcs,munkahely,atveve,megujitva) "
                                  "VALUES (%1,'b7c1e0a2',%2,%3,%3);")
                       .arg(rendeles)
                       .arg(SqlQuoted(kOtherDesk))
                       .arg(renewed));
    }

    // The desk the stored hold names; empty without one.
    static QString storedDesk(int rendeles)
    {
        // QueryText falls back to an empty QString when no row matches, which is how a missing
        // hold reads as empty.
        return QueryText(QStringLiteral("SELECT munkahely FROM mz_rendeles_zarolas WHERE rendeles = ") + SqlInt(rendeles) +
                             QStringLiteral(";"),
                         QString());
    }

    // Found by object name, so this is null if the form has no timer called tmrZarolas.
    static QTimer* heartbeat(const Tfrm_Rendel& form) { return form.findChild<QTimer*>(QStringLiteral("tmrZarolas")); }

    QDateTime m_now;
};

TEST_F(OrderHoldTest, AHoldLeftByAnotherDeskIsRefusedWhileFreshAndTakenOverOnceStale)
{
    struct Case {
        const char* name;
        qint64 renewedAgo;
        bool stale;
    };
    // The 59 s and 61 s cases sit on either side of the staleness limit; the future-dated cases
    // expect a small clock lead to count as fresh and a lead of an hour to count as stale.
    const Case cases[] = {
        {"renewed just now", 0, false},
        {"renewed 59 s ago", 59, false},
        {"renewed 30 s ahead, by a clock a little fast", -30, false},
        {"not renewed for 61 s", 61, true},
        {"left two days ago", 2 * 86400, true},
        {"renewed by a clock an hour fast", -3600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addOrder(kKovacs, kLines);
        leaveHold(order, c.renewedAgo);
        // Only reads the hold: a stale hold already reports no holder, yet the row stays until a
        // take replaces it.
        EXPECT_EQ(OrderHolder(order), c.stale ? std::nullopt : std::optional<QString>(kOtherDesk));

        OrderLock lock;
        const HoldOutcome outcome = lock.take(order);
        EXPECT_EQ(outcome.kind, c.stale ? HoldOutcome::TakenOver : HoldOutcome::Refused);
        // Refused or taken over, the outcome names the desk that held the order before this take.
        EXPECT_EQ(outcome.desk, kOtherDesk);
        EXPECT_EQ(lock.held(), c.stale);
        // A takeover rewrites the stored row to this desk rather than adding a second one.
        EXPECT_EQ(storedDesk(order), c.stale ? ThisDesk() : kOtherDesk);
        EXPECT_EQ(OrderHolder(order), c.stale ? std::optional<QString>(ThisDesk()) : std::optional<QString>(kOtherDesk));
    }
}

TEST_F(OrderHoldTest, RenewalsKeepAHoldAndAHoldTakenOverOrReleasedIsLost)
{
    const int order = addOrder(kKovacs, kLines);
    OrderLock mine;
    // The order has no hold yet, so a plain take answers Taken, not TakenOver.
    ASSERT_EQ(mine.take(order).kind, HoldOutcome::Taken);
    // The desk is told by its machine and its process.
    const QString desk = storedDesk(order);
    // The desk string starts with the host name and carries the process id, so two forms on one
    // machine in different processes still differ.
    EXPECT_TRUE(desk.startsWith(QSysInfo::machineHostName())) << desk.toStdString();
    EXPECT_TRUE(desk.contains(QString::number(QCoreApplication::applicationPid()))) << desk.toStdString();

    // Ten minutes of renewals every 50 s: another form never gets the order.
    for (int tick = 0; tick < 12; ++tick) {
        // 12 ticks of 50 s cover ten minutes; each renewal lands before the hold can go stale.
        advance(50);
        ASSERT_EQ(mine.renew().kind, HoldOutcome::Taken) << tick;
        // This second lock runs in the same process, so the desk it is refused by is this desk's
        // own name; being refused does not depend on the desk names differing.
        OrderLock other;
        const HoldOutcome refused = other.take(order);
        ASSERT_EQ(refused.kind, HoldOutcome::Refused) << tick;
        EXPECT_EQ(refused.desk, ThisDesk());
    }

    // Renewals missed for a minute: taken over, and the first form learns it has lost it.
    advance(kHoldStaleSeconds + 1);
    OrderLock other;
    EXPECT_EQ(other.take(order).kind, HoldOutcome::TakenOver);
    // The first lock's renewal finds its hold replaced and answers Lost, naming the new holder,
    // which is this desk again because both locks share the process.
    const HoldOutcome lost = mine.renew();
    EXPECT_EQ(lost.kind, HoldOutcome::Lost);
    EXPECT_EQ(lost.desk, ThisDesk());
    EXPECT_FALSE(mine.held());
    // Its release leaves the new holder alone.
    mine.release();
    EXPECT_TRUE(OrderHeldByForm(order));

    // Released by an administrator: the form does not take it back.
    EXPECT_TRUE(ReleaseOrderHold(order));
    EXPECT_FALSE(ReleaseOrderHold(order));
    // With no row left, renewal answers Lost with an empty desk and does not write the hold back.
    const HoldOutcome released = other.renew();
    EXPECT_EQ(released.kind, HoldOutcome::Lost);
    EXPECT_EQ(released.desk, QString());
    EXPECT_FALSE(OrderHeldByForm(order));
}

TEST_F(OrderHoldTest, StepsRefuseAnOrderALiveDeskHoldsAndGoOnOnceTheHoldIsStale)
{
    struct Case {
        const char* name;
        Seed seed;
        std::function<StepResult(int)> step;
        const char* futar;  // after the step
        bool storno;
    };
    const Case cases[] = {
        {"hand over", Seed::Pending, [](int r) { return HandOverOrder(r, "F02", false); }, "F02", false},
        {"another courier", Seed::HandedOver, [](int r) { return ChangeOrderCourier(r, "F03", false); }, "F03", false},
        {"cancel", Seed::Pending, [](int r) { return CancelOrder(r, false); }, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addOrder(kKovacs, kLines, c.seed);
        const OrderFlags before = Flags(order);
        // Renewed at the current time and then aged to one second short of stale, the hold still
        // blocks the step.
        leaveHold(order, 0);
        advance(kHoldStaleSeconds - 1);
        const StepResult refused = c.step(order);
        EXPECT_EQ(refused.outcome, StepOutcome::Refused);
        EXPECT_TRUE(refused.held);
        EXPECT_EQ(refused.refusal, OrderText::HeldBy(kOtherDesk));
        // A refused step leaves the courier and the cancel flag exactly as seeded.
        EXPECT_EQ(Flags(order).futar, before.futar);
        EXPECT_FALSE(Flags(order).storno);

        // Two more seconds put the hold one second past the limit, so the same step now goes
        // through.
        advance(2);
        EXPECT_EQ(c.step(order).outcome, StepOutcome::Done);
        EXPECT_EQ(Flags(order).futar, QString::fromLatin1(c.futar));
        EXPECT_EQ(Flags(order).storno, c.storno);
    }
}

TEST_F(OrderHoldTest, AnOpenFormRenewsItsHoldAndSaysWhenItIsLost)
{
    const int order = addOrder(kKovacs, kLines);
    Tfrm_Rendel form;
    // Opening an existing order (-1 for the customer) takes its hold and starts the renewal timer.
    ASSERT_TRUE(form.open(order, -1));
    QTimer* timer = heartbeat(form);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    // The timer fires every kHoldRenewSeconds, converted to milliseconds.
    EXPECT_EQ(timer->interval(), kHoldRenewSeconds * 1000);
    EXPECT_EQ(form.holdNote()->text(), QString());

    for (int tick = 0; tick < 6; ++tick) {
        advance(50);
        // Invoking the signal by name runs the timer's slots at once in this thread, so each
        // renewal happens without waiting for the event loop.
        QMetaObject::invokeMethod(timer, "timeout");
        const StepResult step = HandOverOrder(order, "F01", false);
        // The open form's hold blocks steps even when they come from this same desk, so the
        // refusal names this desk.
        ASSERT_TRUE(step.held) << tick;
        EXPECT_EQ(step.refusal, OrderText::HeldBy(ThisDesk()));
    }

    // After the administrator deletes the row, the next tick reports the loss with no desk named,
    // stops the timer and does not take the order back.
    ReleaseOrderHold(order);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(form.holdNote()->text(), OrderText::HoldLost(QString()));
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(OrderHeldByForm(order));
}

TEST_F(OrderHoldTest, AFormLetsGoOfItsHoldWhenItCloses)
{
    struct Way {
        const char* name;
        std::function<void(std::unique_ptr<Tfrm_Rendel>&)> close;
    };
    const Way ways[] = {
        {"Esc", [](std::unique_ptr<Tfrm_Rendel>& form) { form->reject(); }},
        {"destroyed while open", [](std::unique_ptr<Tfrm_Rendel>& form) { form.reset(); }},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        const int order = addOrder(kKovacs, kLines);
        auto form = std::make_unique<Tfrm_Rendel>();
        ASSERT_TRUE(form->open(order, -1));
        EXPECT_EQ(storedDesk(order), ThisDesk());
        w.close(form);
        // Whether closed by Esc or destroyed while still open, no hold row is left in the table.
        EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM mz_rendeles_zarolas;"), -1), 0);
        // Only the Esc case still has a form whose stopped timer can be checked; reset() leaves
        // the pointer null.
        if (form) {
            EXPECT_FALSE(heartbeat(*form)->isActive());
        }
    }
}

TEST_F(OrderHoldTest, AFormTakesOverAStaleHoldAndAnAdministratorReleasesALiveOne)
{
    struct Case {
        const char* name;
        qint64 renewedAgo;
        std::vector<std::pair<QString, QVariant>> script;  // kind, typed text; yesno: its answer
        bool opens;
        QString note;
    };
    const QString takenOver = OrderText::HoldTakenOver(kOtherDesk);
    const Case cases[] = {
        {"stale: taken over", 2 * 86400, {}, true, takenOver},
        {"live: release declined", 10, {{"yesno", false}}, false, {}},
        {"live: password cancelled", 10, {{"yesno", true}, {"text", QVariant()}}, false, {}},
        {"live: wrong password", 10, {{"yesno", true}, {"text", "titok"}, {"error", QVariant()}}, false, {}},
        {"live: released", 10, {{"yesno", true}, {"text", kPassword}}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addOrder(kKovacs, kLines);
        leaveHold(order, c.renewedAgo);
        ScriptedResponder dialogs;
        for (const auto& [kind, value] : c.script)
            dialogs.answer(kind, kind == "yesno" ? value.toBool() : kind != "text" || value.isValid(), value);
        Tfrm_Rendel form;
        // A stale hold is taken over without any prompt; a live one opens the form only after a
        // confirmed release with the right password.
        EXPECT_EQ(form.open(order, -1), c.opens);
        EXPECT_EQ(storedDesk(order), c.opens ? ThisDesk() : kOtherDesk);
        EXPECT_EQ(form.holdNote()->text(), c.note);
        if (!c.script.empty()) {
            // Every scripted case begins with one prompt: who holds the order, a blank line, then
            // the question whether to release it.
            EXPECT_EQ(dialogs.asked().front().text,
                      OrderText::HeldBy(kOtherDesk) + QStringLiteral("\r\n\r\n") + OrderText::AskReleaseHold);
        }
        // Closing the opened form lets go of its hold, as the test on closing shows.
        if (c.opens)
            form.reject();
    }
}

TEST_F(OrderHoldTest, ACommandRefusedByALiveHoldGoesOnAfterTheAdministratorsRelease)
{
    struct Case {
        const char* name;
        bool cancel;  // otherwise a hand-over to F02
        std::vector<std::pair<QString, QVariant>> script;
        bool done;
    };
    // Each pair is a dialog kind and its answer; the courier window gets the courier code F02.
    const std::pair<QString, QVariant> courier{"frm_FutarValaszt", "F02"};
    const std::pair<QString, QVariant> password{"text", kPassword};
    const std::pair<QString, QVariant> yes{"yesno", true};
    const std::pair<QString, QVariant> no{"yesno", false};
    const Case cases[] = {
        {"hand over, released", false, {courier, yes, password}, true},
        {"hand over, release declined", false, {courier, no}, false},
        {"hand over, wrong password", false, {courier, yes, {"text", "rossz"}, {"error", QVariant()}}, false},
        {"cancel, released", true, {password, yes, yes, password}, true},
        {"cancel, release declined", true, {password, yes, no}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int order = addOrder(kKovacs, kLines);
        leaveHold(order, 0);
        {
            ScriptedResponder dialogs;
            for (const auto& [kind, value] : c.script)
                dialogs.answer(kind, kind != "yesno" || value.toBool(), value);
            // The command ends with reloadOrders set even when the hold refused it.
            const OrderCommandResult result = c.cancel ? CancelOrderCommand(order, nullptr) : HandOverCommand(order, nullptr);
            EXPECT_TRUE(result.reloadOrders);
            // Each scripted answer must have been used, so the dialogs came in exactly the
            // scripted order.
            EXPECT_EQ(dialogs.pending(), 0);
        }
        const OrderFlags flags = Flags(order);
        EXPECT_EQ(c.cancel ? flags.storno : flags.futar == QLatin1String("F02"), c.done);
        // A command that went on leaves no hold behind; one that stopped leaves the other desk's
        // hold in place.
        EXPECT_EQ(OrderHolder(order), c.done ? std::nullopt : std::optional<QString>(kOtherDesk));
    }
}

TEST_F(OrderHoldTest, AFolderMadeBeforeTheHoldsGetsTheirTableWhenOpened)
{
    // Removing the table imitates a data folder created before holds existed.
    ExecStatement(m_folder->db(), QStringLiteral("DROP TABLE mz_rendeles_zarolas;"));
    Beall.AdatUtvonal = m_folder->folder();
    // Opening the folder has to create the missing table again.
    ASSERT_TRUE(OpenDatabase());
    EXPECT_TRUE(Catalog::TableExists(EngineConnection(), QStringLiteral("mz_rendeles_zarolas")));
    // The program's own table stays out of the data's tables.
    EXPECT_FALSE(Catalog::Tables(EngineConnection()).contains(QStringLiteral("mz_rendeles_zarolas")));
    // The engine is closed before the helpers add the order; the take afterwards works against the
    // re-created table.
    CloseEngine();
    const int order = addOrder(kKovacs, kLines);
    OrderLock lock;
    EXPECT_EQ(lock.take(order).kind, HoldOutcome::Taken);
}

}  // namespace
