/*
 * Reads a courier's unsettled orders, turns them into a draft for the editor, and settles them in
 * one immediate transaction. DraftSettlement and SettleCourier each read the orders through
 * ReadUnsettled, so the count and total written can differ from the draft's when orders change in
 * between. SettleCourier then shifts leadando by that difference. The settlement row, the two cash
 * book entries and the marking of the orders are written in one transaction, and the step string
 * names whichever part threw. Leadando and Berkolt are plain sums, and the editor calls Leadando
 * as well.
 */
#include "couriers/courier_settlement.h"

#include <vector>

#include "cash/cash_book.h"
#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {
// Holds the count, the sum of ar, and the lowest and highest order number of one read. Lowest and
// highest stay 0 when no order is found.
struct UnsettledOrders {
    int count = 0;
    double total = 0;
    int lowest = 0;
    int highest = 0;
};

// Walks every row with futelszamol 'N' for the courier and tracks the smallest and largest order
// number, so the later UPDATE can be bounded by a range. The count == 0 test seeds both from the
// first row. For example, orders 12, 7 and 30 give lowest 7, highest 30 and count 3.
UnsettledOrders ReadUnsettled(const QString& futar)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT rendeles,ar FROM rendeles WHERE (futelszamol='N') AND (futar=:pfutar);"));
    q.bind(QStringLiteral("pfutar"), futar);
    q.open();
    UnsettledOrders orders;
    for (bool row = q.first(); row; row = q.next()) {
        const int rendeles = FieldInt(q.value(0));
        if (orders.count == 0 || rendeles < orders.lowest)
            orders.lowest = rendeles;
        if (orders.count == 0 || rendeles > orders.highest)
            orders.highest = rendeles;
        ++orders.count;
        orders.total += FieldFloat(q.value(1));
    }
    return orders;
}
}  // namespace

SettlementDraft DraftSettlement(const QString& futar, const QString& futar_nev)
{
    const UnsettledOrders orders = ReadUnsettled(futar);
    SettlementDraft draft;
    draft.futar = futar;
    draft.futar_nev = futar_nev;
    // The day is taken when the draft is made, and SettleCourier writes this same date even if the
    // settlement happens on a later day.
    draft.datum = Clock::Today();
    draft.cimek = orders.count;
    draft.forgalom = orders.total;
    return draft;
}

double Leadando(double forgalom, double napidij, double cimpenz, double kiszallas)
{
    // For example, a turnover of 20000 less 3000, 1500 and 500 gives 15000. Nothing is clamped, so
    // 0 turnover with 5000 pay gives -5000.
    return forgalom - napidij - cimpenz - kiszallas;
}

double Berkolt(const SettlementPay& pay)
{
    // The jegy amount is not part of the wage cost, so 3000 + 1500 + 500 gives 5000 whatever jegy
    // is.
    return pay.napidij + pay.cimpenz + pay.kiszallas;
}

QString WageEntryText(const QString& futar, const QDate& datum)
{
    return QStringLiteral("Elsz: ") + futar + QLatin1Char(' ') + FormatDateMask(QStringLiteral("yyyy.mm.dd"), datum);
}

QString TurnoverEntryText(const QString& futar, const QDate& datum)
{
    return QStringLiteral("Bev: ") + futar + QLatin1Char(' ') + FormatDateMask(QStringLiteral("yyyy.mm.dd"), datum);
}

SettlementOutcome SettleCourier(SettlementDraft& draft, const SettlementPay& pay)
{
    SettlementOutcome outcome;
    if (draft.futarszamol >= 0) {
        // Settled by the first press; the figures are the stored ones.
        Query q(HelperConnection());
        q.setSql(QStringLiteral("SELECT cimek,forgalom,leadando FROM futarszamol WHERE futarszamol = :pfutarszamol;"));
        q.bind(QStringLiteral("pfutarszamol"), draft.futarszamol);
        q.open();
        outcome.done = true;
        outcome.futarszamol = draft.futarszamol;
        // If the stored row is not found, done is still true and the figures stay at their
        // defaults of 0.
        if (q.first()) {
            outcome.cimek = FieldInt(q.value(0));
            outcome.forgalom = FieldFloat(q.value(1));
            outcome.leadando = FieldFloat(q.value(2));
        }
        return outcome;
    }

    // step is set before each part so the catch can name the part that threw. It is empty only for
    // a failure before the first assignment.
    QString step;
    try {
        // The transaction is opened before the orders are read, so the read and the later marking
        // run under the same write lock, which the comment at the marking relies on.
        Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
        step = QStringLiteral("a futár rendeléseinek olvasása");
        const UnsettledOrders orders = ReadUnsettled(draft.futar);
        // For example, a draft total of 20000 and a typed leadando of 15000, with a 2000 order
        // arriving since the draft was read, give 17000.
        const double leadando = pay.leadando + (orders.total - draft.forgalom);

        step = QStringLiteral("az elszámolás sorának írása");
        Query row(HelperConnection());
        row.setSql(
            QStringLiteral("INSERT INTO futarszamol (futar,datum,forgalom,cimek,napidij,cimpenz,kiszallas,jegy,"
                           "leadando) VALUES (:pfutar,:pdatum,:pforgalom,:pcimek,:pnapidij,:pcimpenz,:pkiszallas,"
                           ":pjegy,:pleadando);"));
        row.bind(QStringLiteral("pfutar"), draft.futar);
        row.bind(QStringLiteral("pdatum"), draft.datum);
        // The row stores the fresh count and total of this read, not the draft's figures.
        row.bind(QStringLiteral("pforgalom"), orders.total);
        row.bind(QStringLiteral("pcimek"), orders.count);
        row.bind(QStringLiteral("pnapidij"), pay.napidij);
        row.bind(QStringLiteral("pcimpenz"), pay.cimpenz);
        row.bind(QStringLiteral("pkiszallas"), pay.kiszallas);
        row.bind(QStringLiteral("pjegy"), pay.jegy);
        row.bind(QStringLiteral("pleadando"), leadando);
        row.exec();
        // The new key is what the marked orders will point to.
        const int futarszamol = int(row.lastInsertId());

        step = QStringLiteral("a bérköltség kassza tételének írása");
        // The cash entries are written even when no orders were found. In that case the turnover
        // entry carries 0.
        AppendCashEntry({draft.datum, Beall.berkoltseg, 0, Berkolt(pay), WageEntryText(draft.futar, draft.datum)});
        step = QStringLiteral("a forgalom kassza tételének írása");
        AppendCashEntry({draft.datum, Beall.bevforg, orders.total, 0, TurnoverEntryText(draft.futar, draft.datum)});

        step = QStringLiteral("a rendelések elszámoltnak jelölése");
        // With no orders, lowest and highest are both 0, so the marking is skipped instead of
        // running over an empty range.
        if (orders.count > 0) {
            // The orders of the read: the write lock has been held since, so the same
            // condition within their numbers finds exactly them.
            Query mark(HelperConnection());
            mark.setSql(
                QStringLiteral("UPDATE rendeles SET futelszamol='I',futarszamol=:pfutarszamol "
                               "WHERE (rendeles BETWEEN :plo AND :phi) AND (futar=:pfutar) AND "
                               "(futelszamol='N');"));
            mark.bind(QStringLiteral("pfutarszamol"), futarszamol);
            mark.bind(QStringLiteral("plo"), orders.lowest);
            mark.bind(QStringLiteral("phi"), orders.highest);
            mark.bind(QStringLiteral("pfutar"), draft.futar);
            mark.exec();
            // A mismatch throws, so the catch reports it with this step and the settlement does
            // not complete.
            if (mark.numRowsAffected() != orders.count)
                throw SqlError(
                    QStringLiteral("%1 rendelés helyett %2 lett jelölve.").arg(orders.count).arg(mark.numRowsAffected()));
        }
        transaction.commit();

        // The draft is marked only after the commit, so a failed settlement leaves it unsettled
        // and OK can try again.
        draft.futarszamol = futarszamol;
        outcome.done = true;
        outcome.futarszamol = futarszamol;
        outcome.cimek = orders.count;
        outcome.forgalom = orders.total;
        outcome.leadando = leadando;
    } catch (const SqlError& e) {
        outcome.message =
            SettlementText::Failed + QStringLiteral("Hiba ") + step + QStringLiteral(" közben:\r\n") + e.message();
    }
    return outcome;
}

QString DaySettlementsSql()
{
    return QStringLiteral(
        "SELECT futarszamol.*, futar.futar_nev FROM futarszamol JOIN futar ON "
        "(futarszamol.futar = futar.futar)\n"
        "WHERE datum = :pdatum\n"
        "ORDER BY 1;");
}
