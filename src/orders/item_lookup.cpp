/*
 * Reads and searches the price list (cikkszam) for order entry. LookupItem fetches one row by
 * exact code; the overload copies it into a caller's record. The picker functions build statements
 * whose sort column always passes through ItemSortColumn and whose search text is only bound as
 * :keres. LocateItemRow and ItemRowOfCode then scan the rows the caller opened with them. The
 * line-editor part builds the extra-history statements and checks typed quantities.
 */
#include "orders/item_lookup.h"

#include <QRegularExpression>
#include <limits>

#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"

std::optional<ItemRecord> LookupItem(const QString& code)
{
    Query q(HelperConnection());
    // The code is quoted by SqlQuoted and written into the statement text rather than bound.
    q.setSql(QStringLiteral("SELECT cikkszam,cikkszam_nev,tipus,ar,vankedv FROM cikkszam WHERE cikkszam = ") +
             SqlQuoted(code) + QLatin1Char(';'));
    q.open();
    // No row means no item. Only the first row is read.
    if (q.rowCount() == 0)
        return std::nullopt;
    ItemRecord item;
    item.cikkszam = FieldText(q.value(0, 0));
    item.cikkszam_nev = FieldText(q.value(0, 1));
    item.tipus = FieldText(q.value(0, 2));
    item.ar = FieldInt(q.value(0, 3));
    // True only for exactly "I"; any other text, a lower-case "i" among them, reads as false.
    item.vankedv = FieldText(q.value(0, 4)) == QLatin1String("I");
    return item;
}

bool LookupItem(const QString& code, ItemRecord* item)
{
    const std::optional<ItemRecord> found = LookupItem(code);
    // A null pointer is allowed: the caller then learns only whether the code exists.
    if (found && item)
        *item = *found;
    return found.has_value();
}

// ---- item picker ------------------------------------------------------------------------

const QStringList& ItemPickerColumns()
{
    static const QStringList columns = {QStringLiteral("cikkszam"), QStringLiteral("cikkszam_nev"), QStringLiteral("tipus"),
                                        QStringLiteral("ar")};
    return columns;
}

QString ItemSortColumn(const QString& setting)
{
    // Case-insensitive, but the grid's spelling is returned: "AR" gives "ar". An empty or unknown
    // setting gives "cikkszam".
    for (const QString& column : ItemPickerColumns())
        if (setting.compare(column, Qt::CaseInsensitive) == 0)
            return column;
    return ItemPickerColumns().first();
}

QString ItemPickerInitialSql(const QString& sortColumn)
{
    return QStringList{QStringLiteral("SELECT"), QStringLiteral(" cikkszam,cikkszam_nev,tipus,ar,vankedv"),
                       QStringLiteral("FROM cikkszam"), QStringLiteral("WHERE (aktiv='I')"),
                       QStringLiteral("ORDER BY ") + ItemSortColumn(sortColumn) + QLatin1Char(';')}
        .join(QLatin1Char('\n'));
}

QString ItemPickerSql(const QString& search, const QString& sortColumn)
{
    QStringList lines{QStringLiteral("SELECT cikkszam,cikkszam_nev,tipus,ar,vankedv FROM cikkszam"),
                      QStringLiteral("WHERE (aktiv='I')")};
    if (!search.isEmpty())
        lines << QStringLiteral(" AND (") << QStringLiteral("(UPPER(cikkszam) LIKE :keres) OR")
              << QStringLiteral("(UPPER(cikkszam_nev) LIKE :keres))");
    lines << QStringLiteral("ORDER BY ") + ItemSortColumn(sortColumn) + QLatin1Char(';');
    return lines.join(QLatin1Char('\n'));
}

QString ItemSearchPattern(const QString& search)
{
    // "pi" becomes "%PI%", a contains-match against the upper-cased columns.
    return QLatin1Char('%') + search.toUpper() + QLatin1Char('%');
}

int LocateItemRow(const Query& rows, const QString& sortColumn, const QString& text)
{
    const QString column = ItemSortColumn(sortColumn);
    const int field = rows.fieldIndex(column);
    // -1 when the opened rows lack the sort column.
    if (field < 0)
        return -1;
    if (column == QLatin1String("ar")) {
        // Price matches are exact: the first row whose price equals the parsed number wins.
        const int price = ParseNumber(text);
        for (int row = 0; row < rows.rowCount(); ++row)
            if (FieldInt(rows.value(row, field)) == price)
                return row;
        return -1;
    }
    for (int row = 0; row < rows.rowCount(); ++row)
        if (FieldText(rows.value(row, field)).startsWith(text, Qt::CaseInsensitive))
            return row;
    return -1;
}

int ItemRowOfCode(const Query& rows, const QString& code)
{
    const int field = rows.fieldIndex(QStringLiteral("cikkszam"));
    if (field < 0)
        return -1;
    for (int row = 0; row < rows.rowCount(); ++row)
        if (FieldText(rows.value(row, field)) == code)
            return row;
    return -1;
}

// ---- line editor ------------------------------------------------------------------------

QString ItemExtrasSql(const QString& cikkszam)
{
    return QStringLiteral("SELECT DISTINCT extra FROM rendeles_sor WHERE cikkszam=") + SqlQuoted(cikkszam) +
           QStringLiteral(" ORDER BY 1;");
}

QString PreviousExtraSql(int ugyfel, const QString& cikkszam)
{
    // The customer number is written in as a number, and the code is quoted. ORDER BY 1 DESC puts
    // the greatest extra first.
    return QStringLiteral(
               "SELECT rendeles_sor.extra,rendeles_sor.rendeles FROM rendeles_sor JOIN rendeles ON "
               "(rendeles_sor.rendeles = rendeles.rendeles) WHERE (rendeles.ugyfel = ") +
           QString::number(ugyfel) + QStringLiteral(") AND (rendeles_sor.cikkszam = ") + SqlQuoted(cikkszam) +
           QStringLiteral(") ORDER BY 1 DESC;");
}

QString PreviousExtra(int ugyfel, const QString& cikkszam)
{
    return QueryText(PreviousExtraSql(ugyfel, cikkszam), QString());
}

std::optional<int> ParseQuantity(const QString& text)
{
    // A sign followed only by digits: "+3" and "-2" pass, while " 3", "3.5" and an empty text give
    // nothing.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // toLongLong fails beyond 64 bits, and the range test catches the rest: "3000000000" gives
    // nothing.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}
