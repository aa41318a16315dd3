/*
 * Implements the order form's rules against the database: creating an order with the day's next
 * serial, reading the header and its lines, pricing with customer discount and promotion, and
 * editing lines. Each line change goes through InsertLine or UpdateLine and then RecomputeTotals,
 * which sums rendeles_sor and writes the result into rendeles.ar. Those writes share one immediate
 * Transaction whose commit() is called only after the last statement. The anonymous-namespace
 * helpers build statement text around OrderKey and SqlInt literals, while user-typed values are
 * bound as parameters.
 */
#include "orders/order_entry.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "orders/order_lock.h"

namespace {

// The QSqlDatabase behind the helpers' connection, for Transaction, which takes a database rather
// than a connection name.
QSqlDatabase HelperDb()
{
    return EngineConnection(HelperConnection());
}

QString OrderKey(int rendeles)
{
    return SqlInt(rendeles);
}

// Callers add 1 to this for the next line number, so it has to be read inside the same write
// transaction as the insert that uses it.
int LastLineNumber(int rendeles)
{
    return QueryInt(QStringLiteral("SELECT MAX(sor) FROM rendeles_sor WHERE rendeles = ") + OrderKey(rendeles) +
                        QLatin1Char(';'),
                    0);
}

// Name and type are copied from the item record into the line, and extra is cut to kExtraLength
// characters before it is bound.
void InsertLine(int rendeles, int sor, const ItemRecord& item, int ar, int db, const QString& extra)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("INSERT INTO rendeles_sor (rendeles,sor,cikkszam,cikkszam_nev,tipus,extra,ar,db) "
                       "VALUES (:prendeles,:psor,:pcikkszam,:pnev,:ptipus,:pextra,:par,:pdb);"));
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.bind(QStringLiteral("psor"), sor);
    q.bind(QStringLiteral("pcikkszam"), item.cikkszam);
    q.bind(QStringLiteral("pnev"), item.cikkszam_nev);
    q.bind(QStringLiteral("ptipus"), item.tipus);
    q.bind(QStringLiteral("pextra"), extra.left(kExtraLength));
    q.bind(QStringLiteral("par"), ar);
    q.bind(QStringLiteral("pdb"), db);
    q.exec();
}

// The column name is spliced into the statement text while the value is bound; every caller in
// this file passes a literal column name.
void UpdateLine(int rendeles, int sor, const QString& column, const QVariant& value)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE rendeles_sor SET ") + column + QStringLiteral("=:pvalue WHERE rendeles = ") +
             OrderKey(rendeles) + QStringLiteral(" AND sor = ") + SqlInt(sor) + QLatin1Char(';'));
    q.bind(QStringLiteral("pvalue"), value);
    q.exec();
}

}  // namespace

QString OrderMaxSql()
{
    return QStringLiteral("SELECT\n MAX(ssz) AS ssz\nFROM rendeles\nWHERE datum=:pdatum;");
}

// Gives no row at all for an order without lines, which RecomputeTotals turns into zeros.
QString OrderTotalsSql()
{
    return QStringLiteral(
        "SELECT\n rendeles,\n COUNT(*) AS osszsor,\n SUM(ar*db) AS osszar\nFROM rendeles_sor\n"
        "WHERE rendeles=:prendeles\nGROUP BY rendeles;");
}

int CreateOrder(int ugyfel, const QString& connection, const std::function<bool(int)>& hold)
{
    // An empty connection name falls back to the helpers' connection.
    const QSqlDatabase db = EngineConnection(connection.isEmpty() ? HelperConnection() : connection);
    const QDateTime now = Clock::Now();
    const QDate today = now.date();
    // Milliseconds are dropped so the stored time is whole seconds: 14:05:33.780 is stored as
    // 14:05:33.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());

    Transaction transaction(db, Transaction::Immediate);
    Query max(db);
    max.setSql(OrderMaxSql());
    max.bind(QStringLiteral("pdatum"), today);
    max.open();
    // If the day's highest serial is 41, the new one is 42. On the day's first order MAX gives
    // NULL, read as 0, so the serial is 1.
    const int ssz = FieldInt(max.value(0, 0)) + 1;

    Query insert(db);
    // The requested hand-over date and time start equal to the taking date and time. The total is
    // 0 and all three flags are 'N' until lines are added and the order is handed over.
    insert.setSql(
        QStringLiteral("INSERT INTO rendeles (ssz,datum,ido,dat_kiadni,ido_kiadni,ugyfel,ar,kiadva,storno,futelszamol) "
                       "VALUES (:pssz,:pdatum,:pido,:pdatum,:pido,:pugyfel,0,'N','N','N');"));
    insert.bind(QStringLiteral("pssz"), ssz);
    insert.bind(QStringLiteral("pdatum"), today);
    insert.bind(QStringLiteral("pido"), time);
    insert.bind(QStringLiteral("pugyfel"), ugyfel);
    insert.exec();
    const int rendeles = int(insert.lastInsertId());
    // Throwing here skips commit(), so the caller sees SqlError instead of a new order number.
    if (hold && !hold(rendeles))
        throw SqlError(OrderText::Held);
    transaction.commit();
    return rendeles;
}

std::optional<OrderHeader> LoadOrderHeader(int rendeles)
{
    Query q(HelperConnection());
    // The LEFT OUTER JOIN keeps an order whose customer row is missing; its name and discount then
    // come from NULL fields.
    q.setSql(QStringLiteral("SELECT rendeles.*, ugyfel.ugyfel_nev, ugyfel.kedvezmeny FROM rendeles LEFT OUTER JOIN "
                            "ugyfel ON (rendeles.ugyfel = ugyfel.ugyfel) WHERE rendeles.rendeles = ") +
             OrderKey(rendeles) + QLatin1Char(';'));
    q.open();
    // An unknown order number gives nullopt, not an empty header.
    if (q.rowCount() == 0)
        return std::nullopt;
    OrderHeader h;
    h.rendeles = FieldInt(q.value(0, QStringLiteral("rendeles")));
    h.ssz = FieldInt(q.value(0, QStringLiteral("ssz")));
    h.datum = FieldDate(q.value(0, QStringLiteral("datum")));
    h.ido = FieldTime(q.value(0, QStringLiteral("ido")));
    h.ugyfel = FieldInt(q.value(0, QStringLiteral("ugyfel")));
    h.ugyfel_nev = FieldText(q.value(0, QStringLiteral("ugyfel_nev")));
    h.kedvezmeny = FieldInt(q.value(0, QStringLiteral("kedvezmeny")));
    h.ar = FieldFloat(q.value(0, QStringLiteral("ar")));
    h.megjegyzes = FieldText(q.value(0, QStringLiteral("megjegyzes")));
    h.dat_kiadni = FieldDate(q.value(0, QStringLiteral("dat_kiadni")));
    h.ido_kiadni = FieldTime(q.value(0, QStringLiteral("ido_kiadni")));
    // Only 'I' counts as handed over; 'N', NULL or any other text is false.
    h.kiadva = FieldText(q.value(0, QStringLiteral("kiadva"))) == QLatin1String("I");
    return h;
}

std::optional<OrderHeader> LoadHeldOrderHeader(int rendeles)
{
    // The immediate transaction waits for any writer holding the lock, so a hand-over committed
    // just before is part of what is read.
    Transaction transaction(HelperDb(), Transaction::Immediate);
    std::optional<OrderHeader> header = LoadOrderHeader(rendeles);
    transaction.commit();
    return header;
}

std::vector<OrderLine> LoadOrderLines(int rendeles)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT sor,cikkszam,cikkszam_nev,tipus,extra,ar,db FROM rendeles_sor WHERE rendeles = ") +
             OrderKey(rendeles) + QStringLiteral(" ORDER BY sor;"));
    q.open();
    std::vector<OrderLine> lines;
    // rowCount() is the number of lines already fetched, so the vector grows at most once.
    lines.reserve(size_t(q.rowCount()));
    for (int row = 0; row < q.rowCount(); ++row) {
        OrderLine line;
        line.sor = FieldInt(q.value(row, 0));
        line.cikkszam = FieldText(q.value(row, 1));
        line.cikkszam_nev = FieldText(q.value(row, 2));
        line.tipus = FieldText(q.value(row, 3));
        line.extra = FieldText(q.value(row, 4));
        line.ar = FieldInt(q.value(row, 5));
        line.db = FieldInt(q.value(row, 6));
        lines.push_back(line);
    }
    return lines;
}

int CustomerDiscount(int ugyfel)
{
    return QueryInt(QStringLiteral("SELECT kedvezmeny FROM ugyfel WHERE ugyfel = ") + SqlInt(ugyfel) + QLatin1Char(';'), 0);
}

bool CustomerBlocked(int ugyfel)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT tiltott FROM ugyfel WHERE ugyfel = ") + SqlInt(ugyfel) + QLatin1Char(';'));
    q.open();
    // A customer with no row is reported as not blocked.
    return q.rowCount() > 0 && FieldBool(q.value(0, 0));
}

// The product is taken in 64 bits so a large price times the discount cannot overflow int. 1999 at
// 15 %: 29985 / 100 = 299.85, rounded to 300, giving 1699.
int DiscountedPrice(int listPrice, int discount)
{
    const qint64 product = qint64(listPrice) * discount;
    return int(qint64(listPrice) - qint64(RoundHalfEven(double(product) / 100.0)));
}

int LinePrice(const ItemRecord& item, int ugyfel)
{
    // With vankedv false the discount is 0 and the list price comes back unchanged.
    return DiscountedPrice(item.ar, item.vankedv ? CustomerDiscount(ugyfel) : 0);
}

std::optional<int> WholeNumber(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = RoundHalfEven(value);
    if (rounded < double(std::numeric_limits<int>::min()) || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(rounded);
}

int PromotionPrice(double total, int percent)
{
    // 12345 at 5 %: 617.25 is negated to -617.25 and rounded to -617. 1250 at 10 % gives -125.
    const std::optional<int> price = WholeNumber(-(total * percent / 100.0));
    // A total that large has no line price to match; the statement that would store it
    // reports what happened instead of a wrapped-round number.
    if (!price)
        throw SqlError(QStringLiteral("Érvénytelen érték megadás"));
    return *price;
}

OrderTotals RecomputeTotals(int rendeles)
{
    Query q(HelperConnection());
    q.setSql(OrderTotalsSql());
    q.bind(QStringLiteral("prendeles"), rendeles);
    q.open();
    OrderTotals totals;
    // Without lines the totals stay 0 and 0, so the header's ar is reset to 0.
    if (q.rowCount() > 0) {
        totals.osszsor = FieldInt(q.value(0, QStringLiteral("osszsor")));
        totals.osszar = FieldFloat(q.value(0, QStringLiteral("osszar")));
    }
    // The read is closed before the update runs on the same connection.
    q.close();
    Query update(HelperConnection());
    update.setSql(QStringLiteral("UPDATE rendeles SET ar=:par WHERE rendeles = ") + OrderKey(rendeles) + QLatin1Char(';'));
    update.bind(QStringLiteral("par"), totals.osszar);
    update.exec();
    return totals;
}

QString PackagingCode(const QString& cikkszam)
{
    // An item that names no packaging, or a code with no item row, gives the empty fallback.
    return QueryText(QStringLiteral("SELECT gongyoleg FROM cikkszam WHERE cikkszam = ") + SqlQuoted(cikkszam) +
                         QLatin1Char(';'),
                     QString());
}

AddedLines AddItemLine(int rendeles, const ItemRecord& item, int unitPrice, int db, const QString& extra)
{
    AddedLines added;
    Transaction transaction(HelperDb(), Transaction::Immediate);
    // The number is read under the transaction's lock, so two workstations adding to the same
    // order do not pick the same sor.
    const int sor = LastLineNumber(rendeles) + 1;
    InsertLine(rendeles, sor, item, unitPrice, db, extra);
    added.packagingCode = PackagingCode(item.cikkszam);
    // The packaging code is returned even when no item matches it; packagingAdded then stays false
    // and only one line is written.
    if (!added.packagingCode.isEmpty()) {
        if (const std::optional<ItemRecord> packaging = LookupItem(added.packagingCode)) {
            // The packaging line takes the next number directly and uses the packaging item's own
            // list price, with no customer discount applied.
            InsertLine(rendeles, sor + 1, *packaging, packaging->ar, db, QString());
            added.packagingAdded = true;
        }
    }
    added.totals = RecomputeTotals(rendeles);
    transaction.commit();
    return added;
}

OrderTotals DeleteLine(int rendeles, int sor)
{
    Transaction transaction(HelperDb(), Transaction::Immediate);
    ExecSql(QStringLiteral("DELETE FROM rendeles_sor WHERE rendeles = ") + OrderKey(rendeles) +
            QStringLiteral(" AND sor = ") + SqlInt(sor) + QLatin1Char(';'));
    // Upwards one by one, so that no number is ever held by two lines at once.
    const std::vector<OrderLine> lines = LoadOrderLines(rendeles);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int wanted = int(i) + 1;
        if (lines[i].sor != wanted)
            UpdateLine(rendeles, lines[i].sor, QStringLiteral("sor"), wanted);
    }
    const OrderTotals totals = RecomputeTotals(rendeles);
    transaction.commit();
    return totals;
}

OrderTotals SetLineQuantity(int rendeles, int sor, int db)
{
    Transaction transaction(HelperDb(), Transaction::Immediate);
    // The quantity and the header total change under the same lock, so ar never reflects a
    // half-applied change.
    UpdateLine(rendeles, sor, QStringLiteral("db"), db);
    const OrderTotals totals = RecomputeTotals(rendeles);
    transaction.commit();
    return totals;
}

OrderTotals SetLinePrice(int rendeles, int sor, int ar)
{
    Transaction transaction(HelperDb(), Transaction::Immediate);
    UpdateLine(rendeles, sor, QStringLiteral("ar"), ar);
    const OrderTotals totals = RecomputeTotals(rendeles);
    transaction.commit();
    return totals;
}

void SetLineExtra(int rendeles, int sor, const QString& extra)
{
    // Extra does not affect prices, so this is a single update with no totals recomputation. It is
    // cut to the same length as on insert.
    UpdateLine(rendeles, sor, QStringLiteral("extra"), extra.left(kExtraLength));
}

bool AddPromotionLine(int rendeles)
{
    // With the promotion switched off, the function returns before any transaction is opened.
    if (!Beall.vanakcio)
        return false;
    Transaction transaction(HelperDb(), Transaction::Immediate);
    Query header(HelperConnection());
    header.setSql(QStringLiteral("SELECT ar FROM rendeles WHERE rendeles = ") + OrderKey(rendeles) + QLatin1Char(';'));
    header.open();
    if (header.rowCount() == 0)
        return false;
    // The total is read from the stored header inside the lock, not from the form, so lines added
    // elsewhere are counted.
    const double total = FieldFloat(header.value(0, 0));
    // With a threshold of 10000, a total of 9999 adds nothing. A total of 12000 at 5 % adds one
    // line priced at -600.
    if (total < Beall.ertektol)
        return false;
    const std::optional<ItemRecord> item = LookupItem(Beall.kedvcikkszam);
    if (!item)
        return false;
    InsertLine(rendeles, LastLineNumber(rendeles) + 1, *item, PromotionPrice(total, Beall.akcszaz), 1, QString());
    RecomputeTotals(rendeles);
    transaction.commit();
    return true;
}

void SaveDelivery(int rendeles, const QDate& datKiadni, const QTime& idoKiadni, const QString& megjegyzes)
{
    Query q(HelperConnection());
    // One update with no transaction: the three fields are written together or not at all by that
    // single statement.
    q.setSql(QStringLiteral("UPDATE rendeles SET dat_kiadni=:pdatum,ido_kiadni=:pido,megjegyzes=:pmegj "
                            "WHERE rendeles = ") +
             OrderKey(rendeles) + QLatin1Char(';'));
    q.bind(QStringLiteral("pdatum"), datKiadni);
    q.bind(QStringLiteral("pido"), idoKiadni);
    q.bind(QStringLiteral("pmegj"), megjegyzes);
    q.exec();
}

bool RemoveOrder(int rendeles)
{
    Transaction transaction(HelperDb(), Transaction::Immediate);
    // The header shows in every pending list as soon as it is written; one that another
    // workstation has meanwhile handed to a courier stays.
    if (QueryText(QStringLiteral("SELECT kiadva FROM rendeles WHERE rendeles = ") + OrderKey(rendeles) + QLatin1Char(';'),
                  QString()) == QLatin1String("I"))
        return false;
    // The lines go before the header, and both deletes are under the same lock as the kiadva check
    // above.
    ExecSql(QStringLiteral("DELETE FROM rendeles_sor WHERE rendeles=") + OrderKey(rendeles) + QLatin1Char(';'));
    ExecSql(QStringLiteral("DELETE FROM rendeles WHERE rendeles=") + OrderKey(rendeles) + QLatin1Char(';'));
    transaction.commit();
    return true;
}
