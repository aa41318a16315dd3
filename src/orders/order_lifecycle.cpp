/*
 * Moves a stored order through its life: handing it to a courier, changing the courier, and
 * cancelling it. Each of the three steps runs through OnStoredOrder, which takes an immediate
 * write lock, reads the order's flags, stops on a missing, cancelled or held order, and then lets
 * the step decide. The step either refuses using one of the pure *Refusal rules over the flags or
 * writes its update, and commit() is called only for Done. The first hand-over also updates the
 * customer's statistics and deducts stock via KeszletLevonas, which calls GyujtoLevonas once for
 * each recipe row of each line.
 */
#include "orders/order_lifecycle.h"

#include <utility>
#include <vector>

#include "customers/customer_records.h"
#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "orders/order_lock.h"

namespace {

// Only the text 'I' is yes; 'N' and NULL both read as no.
bool IsYes(const QVariant& flag)
{
    return FieldText(flag) == QLatin1String("I");
}

StepResult Refused(const QString& message)
{
    return {StepOutcome::Refused, message};
}

StepResult Done()
{
    return {StepOutcome::Done, QString()};
}

// Runs `step` on the order's stored flags inside a write transaction: BEGIN IMMEDIATE
// takes the lock before the flags are read, so no other workstation changes them between
// the check and the write. A cancelled or missing order is Gone; a refusal writes nothing.
template <class Step>
StepResult OnStoredOrder(int rendeles, Step&& step)
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    const std::optional<OrderFlags> flags = ReadOrderFlags(rendeles);
    if (!flags || flags->storno)
        return {};
    if (const std::optional<QString> desk = OrderHolder(rendeles)) {
        StepResult held = Refused(OrderText::HeldBy(*desk));
        // Marks the refusal as coming from another desk's hold rather than from the order's flags.
        held.held = true;
        return held;
    }
    StepResult result = std::forward<Step>(step)(*flags);
    // A refusal leaves the transaction uncommitted, so nothing the step might have done is
    // committed.
    if (result.outcome == StepOutcome::Done)
        transaction.commit();
    return result;
}

}  // namespace

// A missing order gives nullopt. A NULL rendeles or ugyfel reads as -1, and ar stays a raw
// QVariant so NULL survives until the hand-over reads it with 0 as the fallback.
std::optional<OrderFlags> ReadOrderFlags(int rendeles)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("SELECT rendeles,ugyfel,futar,kiadva,storno,futelszamol,ar FROM rendeles "
                       "WHERE rendeles = :prendeles;"));
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.open();
    if (!q.first())
        return std::nullopt;
    OrderFlags flags;
    flags.rendeles = FieldInt(q.value(QStringLiteral("rendeles")), -1);
    flags.ugyfel = FieldInt(q.value(QStringLiteral("ugyfel")), -1);
    flags.futar = FieldText(q.value(QStringLiteral("futar")));
    flags.kiadva = IsYes(q.value(QStringLiteral("kiadva")));
    flags.storno = IsYes(q.value(QStringLiteral("storno")));
    flags.futelszamol = IsYes(q.value(QStringLiteral("futelszamol")));
    flags.ar = q.value(QStringLiteral("ar"));
    return flags;
}

bool IsCustomerBlocked(int ugyfel)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT tiltott FROM ugyfel WHERE ugyfel = :pugyfel;"));
    q.bind(QStringLiteral("pugyfel"), ugyfel);
    q.open();
    // A customer with no row counts as not blocked.
    return q.first() && FieldBool(q.value(0));
}

QString EditRefusal(const OrderFlags& flags)
{
    return flags.kiadva ? OrderText::EditHandedOver : QString();
}

QString HandOverRefusal(const OrderFlags& flags)
{
    return flags.futelszamol ? OrderText::HandOverSettled : QString();
}

QString ChangeCourierRefusal(const OrderFlags& flags, bool lehetstorno)
{
    // A courier code of only spaces counts as none, so the order is treated as not yet handed
    // over.
    if (flags.futar.trimmed().isEmpty())
        return OrderText::NotHandedOver;
    // Without lehetstorno a settled order may still get another courier.
    if (lehetstorno && flags.futelszamol)
        return OrderText::CancelSettled;
    return QString();
}

// With lehetstorno, a handed-over order may still be cancelled unless it is settled. Without it,
// any handed-over order is refused.
QString CancelRefusal(const OrderFlags& flags, bool lehetstorno)
{
    if (lehetstorno)
        return flags.futelszamol ? OrderText::CancelSettled : QString();
    return flags.kiadva ? OrderText::CancelHandedOver : QString();
}

StepResult HandOverOrder(int rendeles, const QString& futar, bool reassignment)
{
    return OnStoredOrder(rendeles, [&](const OrderFlags& flags) {
        if (const QString refusal = HandOverRefusal(flags); !refusal.isEmpty())
            return Refused(refusal);
        // Handed over since the operator decided: by a second press or on another
        // workstation. Counting it again would count it twice.
        if (flags.kiadva && !reassignment)
            return Refused(OrderText::EditHandedOver);
        // Only the first hand-over counts. A reassignment rewrites the courier and the hand-over
        // moment but does not count the customer again or deduct stock a second time.
        const bool first = !flags.kiadva;
        const QDateTime moment = Clock::Now();
        if (first)
            UpdateCustomerStats(flags.ugyfel, FieldFloat(flags.ar, 0), moment.date());
        ExecSql(QStringLiteral("UPDATE rendeles SET futar=") + SqlQuoted(futar) + QStringLiteral(",kiadva='I',dat_kiadva=") +
                SqlDate(moment.date()) + QStringLiteral(",ido_kiadva=") + SqlTime(moment.time()) +
                QStringLiteral(" WHERE rendeles = ") + SqlInt(rendeles) + QStringLiteral(";"));
        if (first)
            KeszletLevonas(rendeles);
        return Done();
    });
}

StepResult ChangeOrderCourier(int rendeles, const QString& futar, bool lehetstorno)
{
    return OnStoredOrder(rendeles, [&](const OrderFlags& flags) {
        if (const QString refusal = ChangeCourierRefusal(flags, lehetstorno); !refusal.isEmpty())
            return Refused(refusal);
        ExecSql(QStringLiteral("UPDATE rendeles SET futar=") + SqlQuoted(futar) + QStringLiteral(" WHERE rendeles = ") +
                SqlInt(rendeles) + QStringLiteral(";"));
        return Done();
    });
}

StepResult CancelOrder(int rendeles, bool lehetstorno)
{
    return OnStoredOrder(rendeles, [&](const OrderFlags& flags) {
        if (const QString refusal = CancelRefusal(flags, lehetstorno); !refusal.isEmpty())
            return Refused(refusal);
        ExecSql(QStringLiteral("UPDATE rendeles SET storno = 'I' WHERE rendeles = ") + SqlInt(rendeles) + QStringLiteral(";"));
        return Done();
    });
}

void KeszletLevonas(int rendeles)
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    Query lines(HelperConnection());
    lines.setSql(
        QStringLiteral("SELECT cikkszam.cikkazon, rendeles_sor.db AS db FROM rendeles_sor INNER JOIN cikkszam "
                       "ON (rendeles_sor.cikkszam = cikkszam.cikkszam) WHERE rendeles_sor.rendeles = :prendel;"));
    lines.bind(QStringLiteral("prendel"), rendeles);
    lines.open();
    Query recipe(HelperConnection());
    recipe.setSql(
        QStringLiteral("SELECT cikkgyujto.gyujto, cikkgyujto.db FROM cikkgyujto "
                       "WHERE cikkgyujto.cikkazon=:pcikkazon;"));
    // A line with db 3 whose recipe has a row (gyujto 7, db 0.25) deducts 0.75 from collector 7.
    for (bool more = lines.first(); more; more = lines.next()) {
        const double quantity = FieldFloat(lines.value(QStringLiteral("db")));
        recipe.bind(QStringLiteral("pcikkazon"), lines.value(QStringLiteral("cikkazon")));
        recipe.open();
        // The recipe rows are read first: GyujtoLevonas writes through the same connection.
        std::vector<std::pair<int, double>> materials;
        for (bool row = recipe.first(); row; row = recipe.next())
            materials.emplace_back(FieldInt(recipe.value(0)), FieldFloat(recipe.value(1)));
        recipe.close();
        for (const auto& [gyujto, db] : materials)
            GyujtoLevonas(gyujto, quantity * db);
    }
    transaction.commit();
}

void GyujtoLevonas(int gyujto, double db)
{
    // A stock never counted (NULL) starts from 0.
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("UPDATE gyujto SET db = COALESCE(db,0) - :pdb "
                       "WHERE (gyujto = :pgyujto) AND (torolve='N') AND (kelldb='I');"));
    q.bind(QStringLiteral("pdb"), db);
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.exec();
}
