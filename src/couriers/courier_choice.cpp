/*
 * Builds the statements for choosing a courier and loads their rows. Both statements keep only
 * rows with ofutar='I' and torolve='N'. The search statement adds a case-insensitive "contains"
 * filter on code or name through the :keres parameter. LoadCouriers binds that parameter from the
 * search text every time, whichever statement it runs.
 */
#include "couriers/courier_choice.h"

#include <QLocale>
#include <QStringList>

#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"

QString CourierInitialSql()
{
    const QString text = QStringList{QStringLiteral("SELECT futar,futar_nev"), QStringLiteral("FROM futar"),
                                     QStringLiteral("WHERE (ofutar='I') AND (torolve='N')"), QStringLiteral("ORDER BY 1;")}
                             .join(QLatin1Char('\n'));
    return ReplaceOrderBy(text, QString::fromLatin1(kCourierCodeField));
}

QString CourierSearchSql(const QString& search, const QString& sortField)
{
    // Any sort value other than futar_nev falls back to futar, so only these two column names ever
    // enter the statement text.
    const QString sort = sortField == QLatin1String(kCourierNameField) ? QString::fromLatin1(kCourierNameField)
                                                                       : QString::fromLatin1(kCourierCodeField);
    QStringList lines{QStringLiteral("SELECT futar,futar_nev FROM futar"),
                      QStringLiteral("WHERE (ofutar='I') AND (torolve='N')")};
    // An empty search adds no filter and lists every courier that passes the WHERE clause.
    if (!search.isEmpty())
        lines << QStringLiteral(" AND (") << QStringLiteral("(UPPER(futar) LIKE :keres) OR")
              << QStringLiteral("(UPPER(futar_nev) LIKE :keres))");
    lines << QStringLiteral("ORDER BY ") + sort + QLatin1Char(';');
    return lines.join(QLatin1Char('\n'));
}

QString CourierSearchPattern(const QString& search)
{
    // The text is wrapped for a LIKE match, e.g. "kov" gives "%KOV%" and an empty text gives "%%".
    return QLatin1Char('%') + QLocale(QLocale::Hungarian, QLocale::Hungary).toUpper(search) + QLatin1Char('%');
}

std::vector<CourierChoice> LoadCouriers(const QString& sql, const QString& search)
{
    Query q(HelperConnection());
    q.setSql(sql);
    q.bind(QStringLiteral("keres"), CourierSearchPattern(search));  // passed over without a search
    q.open();
    std::vector<CourierChoice> couriers;
    for (bool row = q.first(); row; row = q.next())
        couriers.push_back({FieldText(q.value(0)), FieldText(q.value(1))});
    return couriers;
}
