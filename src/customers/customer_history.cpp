/*
 * Builds and runs the query for one customer's delivered order lines. CustomerHistorySql joins
 * orders, order lines and the customer, keeping orders where storno is 'N' and kiadva is 'I'.
 * LoadCustomerHistory binds the customer id, copies each row into a HistoryLine, adds the line
 * values into total and takes the name from the first line.
 */
#include "customers/customer_history.h"

#include <QStringList>

#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"

QString CustomerHistorySql()
{
    // Each clause goes on its own line. The line value is computed in SQL: a unit price of 1200
    // with db 3 gives ar 3600.
    return QStringList{
        QStringLiteral("SELECT"),
        QStringLiteral(" rendeles.rendeles,"),
        QStringLiteral(" rendeles.datum,"),
        QStringLiteral(" rendeles.ssz,"),
        QStringLiteral(" ugyfel.ugyfel_nev,"),
        QStringLiteral(" rendeles_sor.sor,"),
        QStringLiteral(" rendeles_sor.cikkszam,"),
        QStringLiteral(" rendeles_sor.cikkszam_nev,"),
        QStringLiteral(" rendeles_sor.extra,"),
        QStringLiteral(" rendeles_sor.db,"),
        QStringLiteral(" rendeles_sor.ar*rendeles_sor.db AS ar"),
        QStringLiteral("FROM rendeles"),
        QStringLiteral(" INNER JOIN rendeles_sor ON (rendeles.rendeles=rendeles_sor.rendeles)"),
        QStringLiteral(" INNER JOIN ugyfel ON (rendeles.ugyfel=ugyfel.ugyfel)"),
        QStringLiteral("WHERE (rendeles.storno='N') AND (rendeles.kiadva='I') AND (rendeles.ugyfel=:pugyfel)"),
        QStringLiteral("ORDER BY rendeles.rendeles DESC,rendeles_sor.sor;"),
    }
        .join(QLatin1Char('\n'));
}

CustomerHistory LoadCustomerHistory(int ugyfel)
{
    // Runs on HelperConnection instead of a default Query connection.
    Query q(HelperConnection());
    q.setSql(CustomerHistorySql());
    q.bind(QStringLiteral("pugyfel"), ugyfel);
    q.open();
    CustomerHistory history;
    // Reserves from the query's row count before reading.
    history.lines.reserve(size_t(q.rowCount()));
    for (bool ok = q.first(); ok; ok = q.next()) {
        HistoryLine line;
        line.rendeles = FieldInt(q.value(QStringLiteral("rendeles")));
        line.datum = FieldDate(q.value(QStringLiteral("datum")));
        line.ssz = FieldInt(q.value(QStringLiteral("ssz")));
        line.ugyfel_nev = FieldText(q.value(QStringLiteral("ugyfel_nev")));
        line.sor = FieldInt(q.value(QStringLiteral("sor")));
        line.cikkszam = FieldText(q.value(QStringLiteral("cikkszam")));
        line.cikkszam_nev = FieldText(q.value(QStringLiteral("cikkszam_nev")));
        line.extra = FieldText(q.value(QStringLiteral("extra")));
        line.db = FieldInt(q.value(QStringLiteral("db")));
        line.ar = FieldFloat(q.value(QStringLiteral("ar")));
        // Totals are summed in the order rows arrive: lines of 3600 and 900 give 4500.
        history.total += line.ar;
        history.lines.push_back(line);
    }
    // Every row belongs to the bound customer through the join, so the first line's name is the
    // customer's name.
    if (!history.lines.empty())
        history.name = history.lines.front().ugyfel_nev;
    return history;
}
