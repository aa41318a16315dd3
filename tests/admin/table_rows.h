#pragma once
#include <QSqlDatabase>
#include <QStringList>

#include "foundation/engine/catalog.h"
#include "foundation/engine/query.h"

// Every row of the table as one text, in key order, values typed as the engine reads
// them: two folders hold the same rows when these are equal.
inline QStringList TableRows(const QSqlDatabase& db, const QString& table)
{
    const std::vector<IndexInfo> indexes = Catalog::Indexes(db, table);
    QString order;
    if (!indexes.empty() && indexes.front().primary)
        order = QStringLiteral(" ORDER BY ") + indexes.front().columns.join(QLatin1Char(','));
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM ") + table + order);
    q.open();
    QStringList rows;
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant v = q.value(r, c);
            cells << (v.isValid() && !v.isNull() ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString()
                                                 : QStringLiteral("NULL"));
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}
