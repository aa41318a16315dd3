/*
 * Reads, stores and deletes price-list items in the `cikkszam` table and keeps each item's recipe
 * in `cikkgyujto`. It also builds the SQL and the printer text that the price-list and recipe
 * views use. Insert and delete run inside a write transaction, so the checks they read and the
 * rows they write belong together; update relies on the affected-row count instead. Codes and
 * packaging codes are upper-cased when bound, and a packaging code equal to the item's own code is
 * refused before anything touches the database. The statement builders splice in only sort fields
 * from fixed lists.
 */
#include "stock/price_list.h"

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "stock/stock_common.h"

namespace {

// "I" and "N" are the stored flag values; IsYes reads only "I" back as true.
QString Flag(bool on)
{
    return on ? QStringLiteral("I") : QStringLiteral("N");
}

void BindItem(Query& q, const PriceItem& item)
{
    // The code is stored upper-cased, so a lookup by code must pass it in that form: ReadPriceItem
    // and UpdatePriceItem bind their argument unchanged.
    q.bind(QStringLiteral("pcikkszam"), item.cikkszam.toUpper());
    q.bind(QStringLiteral("pnev"), item.cikkszam_nev);
    q.bind(QStringLiteral("ptipus"), item.tipus);
    q.bind(QStringLiteral("par"), item.ar);
    q.bind(QStringLiteral("pnyomtato"), item.nyomtato);
    // An empty packaging code is bound as NULL rather than as an empty string; a non-empty one is
    // upper-cased like the item code.
    q.bind(QStringLiteral("pgongyoleg"), item.gongyoleg.isEmpty() ? QVariant() : QVariant(item.gongyoleg.toUpper()));
    q.bind(QStringLiteral("pvankedv"), Flag(item.vankedv));
    q.bind(QStringLiteral("paktiv"), Flag(item.aktiv));
}

bool NamesItself(const PriceItem& item)
{
    // Ignores case because both codes are upper-cased when bound. Code "ab1" with packaging "AB1"
    // would be stored as the same value, so it counts as naming itself.
    return !item.gongyoleg.isEmpty() && item.gongyoleg.compare(item.cikkszam, Qt::CaseInsensitive) == 0;
}

}  // namespace

std::optional<PriceItem> ReadPriceItem(const QString& cikkszam)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("SELECT cikkszam,cikkszam_nev,tipus,ar,vankedv,aktiv,nyomtato,gongyoleg,cikkazon "
                       "FROM cikkszam WHERE cikkszam = :pcikkszam;"));
    q.bind(QStringLiteral("pcikkszam"), cikkszam);
    q.open();
    // Gives nullopt when no row has exactly this text as its code; the argument is not upper-cased
    // here.
    if (!q.first())
        return std::nullopt;
    PriceItem item;
    item.cikkszam = FieldText(q.value(QStringLiteral("cikkszam")));
    item.cikkszam_nev = FieldText(q.value(QStringLiteral("cikkszam_nev")));
    item.tipus = FieldText(q.value(QStringLiteral("tipus")));
    item.ar = FieldInt(q.value(QStringLiteral("ar")));
    item.vankedv = IsYes(q.value(QStringLiteral("vankedv")));
    item.aktiv = IsYes(q.value(QStringLiteral("aktiv")));
    // Passes -1 as FieldInt's second argument, the value PriceItem uses for an item without a
    // printer of its own.
    item.nyomtato = FieldInt(q.value(QStringLiteral("nyomtato")), -1);
    // Trimmed, so a padded stored value still tests as empty or equal in NamesItself.
    item.gongyoleg = FieldText(q.value(QStringLiteral("gongyoleg"))).trimmed();
    item.cikkazon = FieldInt(q.value(QStringLiteral("cikkazon")));
    return item;
}

ItemStoreResult InsertPriceItem(const PriceItem& item, int* cikkazon)
{
    // The self-reference check runs before the transaction opens, so a refusal touches no table.
    if (NamesItself(item))
        return {false, PriceListText::PackagingIsItself};
    try {
        Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
        // Probes the code as an inlined quoted literal with an empty fallback. A missing row and a
        // row whose name is empty both let the insert go on.
        const QString holder = QueryText(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam=") +
                                             SqlQuoted(item.cikkszam.toUpper()) + QStringLiteral(";"),
                                         QString());
        if (!holder.isEmpty())
            return {false, PriceListText::DuplicateCode + QLatin1Char('\'') + holder + QLatin1Char('\'')};
        // The id is taken after the duplicate probe and inside the same write transaction, so the
        // probe, the highest-plus-one id and the insert are committed together.
        const int id = NextId(QStringLiteral("cikkazon"), QStringLiteral("cikkszam"));
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("INSERT INTO cikkszam (cikkszam,cikkszam_nev,tipus,ar,nyomtato,gongyoleg,vankedv,aktiv,"
                           "cikkazon) VALUES (:pcikkszam,:pnev,:ptipus,:par,:pnyomtato,:pgongyoleg,:pvankedv,"
                           ":paktiv,:pcikkazon);"));
        BindItem(q, item);
        q.bind(QStringLiteral("pcikkazon"), id);
        q.exec();
        // The commit comes before *cikkazon is written, so the caller receives only an id that was
        // stored; a null pointer skips it.
        transaction.commit();
        if (cikkazon)
            *cikkazon = id;
        return {true, QString()};
    } catch (const SqlError& e) {
        return {false, PriceListText::StoreFailed + e.message()};
    }
}

ItemStoreResult UpdatePriceItem(const QString& originalCode, const PriceItem& item)
{
    if (NamesItself(item))
        return {false, PriceListText::PackagingIsItself};
    try {
        // No transaction is opened here: the single UPDATE either matches the row by its old code
        // or affects nothing.
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("UPDATE cikkszam SET cikkszam=:pcikkszam,cikkszam_nev=:pnev,tipus=:ptipus,ar=:par,"
                           "nyomtato=:pnyomtato,gongyoleg=:pgongyoleg,vankedv=:pvankedv,aktiv=:paktiv "
                           "WHERE cikkszam = :poriginal;"));
        BindItem(q, item);
        q.bind(QStringLiteral("poriginal"), originalCode);
        q.exec();
        // Zero affected rows means the original code no longer exists, so this is reported as
        // deleted in the meantime rather than as stored.
        if (q.numRowsAffected() == 0)
            return {false, PriceListText::StoreFailed + QStringLiteral("a tételt időközben törölték.")};
        return {true, QString()};
    } catch (const SqlError& e) {
        return {false, PriceListText::StoreFailed + e.message()};
    }
}

void DeletePriceItem(const QString& cikkszam)
{
    // The transaction spans the read, the count and both deletes, so the recipe check sees the
    // same rows the delete removes.
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    const std::optional<PriceItem> item = ReadPriceItem(cikkszam);
    if (!item)
        return;
    // Another item may share the id only in a folder whose ids were reused before.
    Query others(HelperConnection());
    others.setSql(QStringLiteral("SELECT COUNT(*) FROM cikkszam WHERE cikkazon = :pcikkazon;"));
    others.bind(QStringLiteral("pcikkazon"), item->cikkazon);
    // The count runs before the row is deleted, so it includes the item itself: 1 means no other
    // item carries this cikkazon.
    others.open();
    Query q(HelperConnection());
    q.setSql(QStringLiteral("DELETE FROM cikkszam WHERE cikkszam = :pcikkszam;"));
    q.bind(QStringLiteral("pcikkszam"), cikkszam);
    q.exec();
    // The recipe is removed only in that case; while another item still carries the id (count 2 or
    // more), its recipe is left in place.
    if (others.first() && FieldInt(others.value(0)) == 1) {
        Query recipe(HelperConnection());
        recipe.setSql(QStringLiteral("DELETE FROM cikkgyujto WHERE cikkazon = :pcikkazon;"));
        recipe.bind(QStringLiteral("pcikkazon"), item->cikkazon);
        recipe.exec();
    }
    transaction.commit();
}

QString PriceListSql(const QString& sortField, bool typeFilter)
{
    QString order = QStringLiteral("cikkszam");
    // Only the listed names reach the SQL; anything else, including an empty field, sorts by code.
    // For example, "ar" gives "ar,cikkszam", "tipus" gives "tipus,cikkszam_nev,cikkszam" and "foo"
    // gives "cikkszam".
    if (sortField == QLatin1String("tipus"))
        order = QStringLiteral("tipus,cikkszam_nev");
    else if (sortField == QLatin1String("cikkszam_nev") || sortField == QLatin1String("ar") ||
             sortField == QLatin1String("vankedv") || sortField == QLatin1String("aktiv"))
        order = sortField;
    // The code is the last tie-break, so rows with equal sort values keep a fixed order.
    if (order != QLatin1String("cikkszam"))
        order += QStringLiteral(",cikkszam");
    return QStringLiteral(
               "SELECT cikkszam,cikkszam_nev,tipus,ar,vankedv,aktiv,nyomtato,gongyoleg,cikkazon\n"
               "FROM cikkszam\n") +
           (typeFilter ? QStringLiteral("WHERE tipus = :ptipus\n") : QString()) + QStringLiteral("ORDER BY ") + order +
           QStringLiteral(";");
}

QString PriceListSortTitle(const QString& sortField)
{
    if (sortField == QLatin1String("cikkszam_nev"))
        return QStringLiteral("megnevezés");
    if (sortField == QLatin1String("tipus"))
        return QStringLiteral("típus");
    if (sortField == QLatin1String("ar"))
        return QStringLiteral("ár");
    if (sortField == QLatin1String("vankedv"))
        return QStringLiteral("van kedv?");
    if (sortField == QLatin1String("aktiv"))
        return QStringLiteral("rendelhető?");
    // This fallback matches PriceListSql, which also sorts unknown fields by code.
    return QStringLiteral("Azonosító");
}

QString RecipeLinesSql()
{
    // ORDER BY 4 is gyujto.gyujto_kod, the fourth selected column. The inner join leaves out
    // recipe lines whose raw-material row is missing.
    return QStringLiteral(
        "SELECT cikkgyujto.cikkazon, cikkgyujto.gyujto, cikkgyujto.db, gyujto.gyujto_kod, "
        "gyujto.gyujto_nev FROM cikkgyujto INNER JOIN gyujto ON (cikkgyujto.gyujto=gyujto.gyujto) "
        "WHERE cikkgyujto.cikkazon=:pcikkazon ORDER BY 4;");
}

QString RecipeTotalsSql()
{
    // A line's value is its quantity times the raw material's current price. With no lines, COUNT
    // gives 0 and SUM gives NULL.
    return QStringLiteral(
        "SELECT COUNT(cikkgyujto.gyujto) AS tetel, SUM(cikkgyujto.db*gyujto.ar) AS ar FROM cikkgyujto "
        "INNER JOIN gyujto ON (cikkgyujto.gyujto=gyujto.gyujto) WHERE cikkgyujto.cikkazon=:pcikkazon;");
}

void AddRecipeLine(int cikkazon, int gyujto, double db)
{
    // A negative, oversized or non-finite quantity is thrown as a SqlError before any insert, so
    // callers handle it like an engine error.
    if (const QString refusal = StockValueRefusal(db); !refusal.isEmpty())
        throw SqlError(refusal);
    // The values are spliced in through SqlInt and SqlFloat rather than bound.
    ExecSql(QStringLiteral("INSERT INTO cikkgyujto (cikkazon,gyujto,db) VALUES (") + SqlInt(cikkazon) + QStringLiteral(",") +
            SqlInt(gyujto) + QStringLiteral(",") + SqlFloat(db) + QStringLiteral(");"));
}

void RemoveRecipeLine(int cikkazon, int gyujto)
{
    ExecSql(QStringLiteral("DELETE FROM cikkgyujto WHERE (cikkazon=") + SqlInt(cikkazon) + QStringLiteral(") AND (gyujto=") +
            SqlInt(gyujto) + QStringLiteral(");"));
}

QStringList ComposePriceListText(const Query& rows)
{
    // w is 42 plus the CharCount setting, and the headings are centred on it.
    const int w = StockTextWidth();
    QStringList lines;
    lines << QString() << CenterText(Beall.TulajNev, w) << CenterText(Beall.TulajCim, w) << CenterText(Beall.TulajTelefon, w);
    lines << QString() << CenterText(QStringLiteral("Árlista"), w) << QString() << QString();
    lines << QStringLiteral("kód     név                         ár");
    const int code = rows.fieldIndex(QStringLiteral("cikkszam"));
    const int name = rows.fieldIndex(QStringLiteral("cikkszam_nev"));
    const int price = rows.fieldIndex(QStringLiteral("ar"));
    // Each row is the code in 7 columns, a space, the name in 20 and the price right-aligned in 9
    // without decimals: 37 characters under the caption line.
    for (int r = 0; r < rows.rowCount(); ++r)
        lines << PadRight(rows.value(r, code), 7) + QLatin1Char(' ') + PadRight(rows.value(r, name), 20) +
                     PadLeft(FormatFloat(QStringLiteral("######0"), FieldFloat(rows.value(r, price))), 9);
    lines << QString() << FormatDateTimeMask(QStringLiteral("yyyy.mmmm.dd hh:mm:ss"), Clock::Now()) << QString();
    // The banner is padded to 19 + CharCount so the maker address starts at a fixed column after
    // it.
    lines << PadRight(QString::fromLatin1(kVersionBanner), 19 + Beall.CharCount) + MakerAddress();
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}
