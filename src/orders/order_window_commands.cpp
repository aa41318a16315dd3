/*
 * Turns the main window's order commands into checks, questions and lifecycle steps. Each command
 * reads the order's stored flags afresh, shows any refusal of the state table, asks for the delete
 * password or a confirmation where needed, then runs the step through RunStep. RunStep gives the
 * operator one chance to release a hold kept by an order form. The returned OrderCommandResult
 * tells the main window whether to clear the customer search, reload the pending list and which
 * order to make current. RegisterOrderCommands applies that result. When Guarded returns false the
 * command ends with an empty result and leaves the lists alone.
 */
#include "orders/order_window_commands.h"

#include <QApplication>

#include <functional>

#include "couriers/tfrm_futarvalaszt.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/delete_password.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"
#include "orders/hold_release_window.h"
#include "orders/order_lifecycle.h"
#include "orders/tfrm_cikkszamvalaszt.h"
#include "orders/tfrm_rendel.h"
#include "orders/tfrm_rendelbong.h"
#include "orders/tfrm_rendelbong1etel.h"
#include "printing/customer_receipt_window.h"

namespace {

// Uses the openOrderForm service when one is registered, otherwise EnterOrder with the same
// customer and order arguments.
void OpenOrderForm(int ugyfel, int rendeles, QWidget* parent)
{
    if (Services().openOrderForm)
        Services().openOrderForm(ugyfel, rendeles, parent);
    else
        EnterOrder(ugyfel, rendeles, parent);
}

// A result that only asks for the pending list to be read again; currentOrder stays -1, so no
// particular order is made current.
OrderCommandResult Reload()
{
    OrderCommandResult result;
    result.reloadOrders = true;
    return result;
}

// The order as stored now. A cancelled order has left every list meanwhile: the list only
// has to be read again.
std::optional<OrderFlags> CurrentFlags(int rendeles, QWidget* parent, bool* failed)
{
    // A missing order also leaves flags empty, so *failed is what tells a thrown read apart from
    // an order that is gone.
    std::optional<OrderFlags> flags;
    *failed = !Guarded(parent, [&] { flags = ReadOrderFlags(rendeles); });
    // A cancelled order is handled like a missing one, so callers reload the list instead of
    // refusing it.
    if (flags && flags->storno)
        flags.reset();
    return flags;
}

// The order's stored flags when the command may go on. Otherwise `stop` is what the
// command returns: nothing after a failed read or a refusal (shown), a reload for an order
// cancelled or removed meanwhile.
std::optional<OrderFlags> AllowedFlags(int rendeles, QWidget* parent,
                                       const std::function<QString(const OrderFlags&)>& refusal, OrderCommandResult* stop)
{
    *stop = {};
    bool failed = false;
    const std::optional<OrderFlags> flags = CurrentFlags(rendeles, parent, &failed);
    // A failed read returns with stop still empty, so the main window leaves its lists as they
    // are.
    if (failed)
        return std::nullopt;
    // Removed or cancelled meanwhile: there is nothing to refuse, and the list only needs reading
    // again.
    if (!flags) {
        *stop = Reload();
        return std::nullopt;
    }
    // The refusal is shown here, so the caller just returns stop, which is empty in this case.
    if (const QString refused = refusal(*flags); !refused.isEmpty()) {
        ShowError(refused, parent);
        return std::nullopt;
    }
    return flags;
}

// Runs a step of the order lifecycle. One refused because an order form holds the order
// offers to release the hold and runs once more after the release; when the offer is
// declined its question has said why, and the refusal is left without a text.
bool RunStep(int rendeles, QWidget* parent, const std::function<StepResult()>& step, StepResult* result)
{
    // False only when the step threw; the caller then returns an empty result.
    if (!Guarded(parent, [&] { *result = step(); }))
        return false;
    // Not held by a form: the outcome (Done, Refused or Gone) is left to AfterStep.
    if (!result->held)
        return true;
    bool released = false;
    // The step's refusal text is passed to the offer; released is true only when the hold was
    // actually removed.
    if (!Guarded(parent, [&] { released = OfferHoldRelease(rendeles, result->refusal, parent); }))
        return false;
    if (!released) {
        // Cleared so that AfterStep shows no second message for a release the operator declined.
        result->refusal.clear();
        return true;
    }
    // The second and last attempt. If a form holds the order again by now, no further offer is
    // made and the result goes to AfterStep as it is.
    return Guarded(parent, [&] { *result = step(); });
}

// What a step that re-checked the order inside its transaction leaves to do.
OrderCommandResult AfterStep(const StepResult& result, QWidget* parent)
{
    // A refusal whose text was cleared after a declined release reloads without a message; Done
    // and Gone reload silently.
    if (result.outcome == StepOutcome::Refused && !result.refusal.isEmpty())
        ShowError(result.refusal, parent);
    // Reloads after every outcome because the step re-read the order, so the list may be stale
    // whatever happened.
    return Reload();
}

// Stays set for the whole of HandOverCommand, including its dialogs and printout. A press
// re-entering through their event loops therefore returns at once.
bool g_handOverRunning = false;

}  // namespace

OrderCommandResult NewOrderCommand(int ugyfel, QWidget* parent)
{
    OrderCommandResult result;
    // No current customer: nothing happens and the lists stay as they are.
    if (ugyfel < 0)
        return result;
    // Set before the blocked check, so the search box is cleared even when the customer is refused
    // or the read fails.
    result.clearCustomerSearch = true;
    bool blocked = false;
    if (!Guarded(parent, [&] { blocked = IsCustomerBlocked(ugyfel); }))
        return result;
    if (blocked) {
        ShowError(OrderText::Blocked, parent);
        return result;
    }
    OpenOrderForm(ugyfel, -1, parent);
    result.reloadOrders = true;
    // The highest order id becomes current, whether or not the form saved anything. It is 0 for an
    // empty table, and -1 if the query fails.
    Guarded(parent, [&] { result.currentOrder = QueryInt(QStringLiteral("SELECT MAX(rendeles) FROM rendeles;"), 0); });
    return result;
}

OrderCommandResult EditOrderCommand(int rendeles, QWidget* parent)
{
    if (rendeles < 0)
        return {};
    // The password comes before the state check, so a refused order is only reported after the
    // password has been given.
    if (!AskDeletePassword(parent))
        return {};
    OrderCommandResult stop;
    if (!AllowedFlags(rendeles, parent, EditRefusal, &stop))
        return stop;
    OpenOrderForm(-1, rendeles, parent);
    // Reloads whatever the form did, since OpenOrderForm reports nothing back.
    return Reload();
}

bool HandOverRunning()
{
    return g_handOverRunning;
}

OrderCommandResult HandOverCommand(int rendeles, QWidget* parent)
{
    // A second press while the first one still runs (its dialogs, its printout) does nothing.
    if (rendeles < 0 || g_handOverRunning)
        return {};
    // The guard object below clears the flag on every return path, including an exception leaving
    // the function.
    g_handOverRunning = true;
    struct Release {
        ~Release() { g_handOverRunning = false; }
    } release;

    OrderCommandResult stop;
    const std::optional<OrderFlags> flags = AllowedFlags(rendeles, parent, HandOverRefusal, &stop);
    if (!flags)
        return stop;
    // The stored kiadva decides the question asked here; the step checks the stored flags again
    // inside its own transaction.
    const bool reassignment = flags->kiadva;
    if (reassignment && !AskYesNo(OrderText::AskReassign, OrderText::Confirm, parent))
        return {};
    QString futar;
    // A failed choice or an empty courier name ends the command with nothing written and no
    // reload.
    if (!Guarded(parent, [&] { futar = ChooseCourier(parent); }) || futar.isEmpty())
        return {};

    StepResult step;
    if (!RunStep(
            rendeles, parent, [&] { return HandOverOrder(rendeles, futar, reassignment); }, &step))
        return {};
    const OrderCommandResult result = AfterStep(step, parent);
    // Printed after the hand-over is stored, so a preview left open holds no lock.
    if (step.outcome == StepOutcome::Done && Beall.FutarUtanNyom)
        Guarded(parent, [&] { PrintCustomerReceipt(rendeles, 1, parent); });
    return result;
}

OrderCommandResult ChangeCourierCommand(int rendeles, QWidget* parent)
{
    std::optional<OrderFlags> flags;
    // With -1 (an empty list) the read is skipped, and the command falls through to the
    // not-handed-over message.
    if (rendeles >= 0) {
        bool failed = false;
        flags = CurrentFlags(rendeles, parent, &failed);
        if (failed)
            return {};
    }
    // A missing, cancelled or absent order shows NotHandedOver, but only a real order id asks for
    // a reload.
    if (!flags) {
        ShowError(OrderText::NotHandedOver, parent);
        return rendeles >= 0 ? Reload() : OrderCommandResult();
    }
    // The lehetstorno setting is read here for the state table and read again when the step runs.
    if (const QString refusal = ChangeCourierRefusal(*flags, Beall.lehetstorno); !refusal.isEmpty()) {
        ShowError(refusal, parent);
        return {};
    }
    if (!AskDeletePassword(parent))
        return {};
    QString futar;
    if (!Guarded(parent, [&] { futar = ChooseCourier(parent); }) || futar.isEmpty())
        return {};
    StepResult step;
    if (!RunStep(
            rendeles, parent, [&] { return ChangeOrderCourier(rendeles, futar, Beall.lehetstorno); }, &step))
        return {};
    return AfterStep(step, parent);
}

OrderCommandResult CancelOrderCommand(int rendeles, QWidget* parent)
{
    if (rendeles < 0)
        return {};
    OrderCommandResult stop;
    // Adapts CancelRefusal to the one-argument refusal that AllowedFlags expects, reading
    // lehetstorno at call time.
    const auto refusal = [](const OrderFlags& flags) { return CancelRefusal(flags, Beall.lehetstorno); };
    if (!AllowedFlags(rendeles, parent, refusal, &stop))
        return stop;
    if (!AskDeletePassword(parent))
        return {};
    // Two confirmations, the password and then the question; declining either leaves the lists
    // untouched.
    if (!AskYesNo(OrderText::AskCancel, OrderText::Confirm, parent))
        return {};
    StepResult step;
    if (!RunStep(
            rendeles, parent, [&] { return CancelOrder(rendeles, Beall.lehetstorno); }, &step))
        return {};
    return AfterStep(step, parent);
}

void ReprintCommand(int rendeles, QWidget* parent)
{
    if (rendeles < 0)
        return;
    // Only profile 1 is reprinted; the extra profiles and kitchen tickets of a full printout are
    // not repeated.
    Guarded(parent, [&] { PrintCustomerReceipt(rendeles, 1, parent); });
}

void OrderBrowserCommand(QWidget* parent)
{
    const QDate today = Clock::Today();
    // Offers one month back from today; QDate::addMonths clamps the day, so from the 31st it lands
    // on the last day of a shorter month.
    QDate from = today.addMonths(-1);
    QDate to = today;
    if (!InputPeriod(&from, &to, QString(), parent))
        return;
    ShowOrderBrowser(from, to, parent);
}

void SingleItemBrowserCommand(QWidget* parent)
{
    const QDate today = Clock::Today();
    QDate from = today.addMonths(-1);
    QDate to = today;
    if (!InputPeriod(&from, &to, QString(), parent))
        return;
    ItemRecord item;
    bool picked = false;
    // A failed or cancelled item pick opens no browser.
    if (!Guarded(parent, [&] { picked = PickItem(QString(), &item, parent); }) || !picked)
        return;
    ShowSingleItemBrowser(item.cikkszam, item.cikkszam_nev, from, to, parent);
}

void RegisterOrderCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    // Clears the search before the reload, and the reload receives the order to make current (-1
    // for none).
    const auto shown = [desk](const OrderCommandResult& result) {
        if (result.clearCustomerSearch)
            desk->clearCustomerSearch();
        if (result.reloadOrders)
            desk->reloadOrders(result.currentOrder);
    };
    // Each lambda reads the desk's current customer or order when the action fires, not when it is
    // registered.
    registry.add(QStringLiteral("aRendeles"),
                 [desk, shown] { shown(NewOrderCommand(desk->currentCustomerId(), desk->owner())); });
    registry.add(QStringLiteral("aRendelSzerkeszt"),
                 [desk, shown] { shown(EditOrderCommand(desk->currentOrderId(), desk->owner())); });
    registry.add(QStringLiteral("aKiadFutar"),
                 [desk, shown] { shown(HandOverCommand(desk->currentOrderId(), desk->owner())); });
    registry.add(QStringLiteral("aFutJav"),
                 [desk, shown] { shown(ChangeCourierCommand(desk->currentOrderId(), desk->owner())); });
    registry.add(QStringLiteral("aRendelTorol"),
                 [desk, shown] { shown(CancelOrderCommand(desk->currentOrderId(), desk->owner())); });
    // Reprint and the two browsers return no result, so the lists are not touched afterwards.
    registry.add(QStringLiteral("aUjraNyom"), [desk] { ReprintCommand(desk->currentOrderId(), desk->owner()); });
    registry.add(QStringLiteral("aRendelBong"), [desk] { OrderBrowserCommand(desk->owner()); });
    registry.add(QStringLiteral("aRendelBong1Etel"), [desk] { SingleItemBrowserCommand(desk->owner()); });
}
