/*
 * Turns a customer history into a table for the history window and into text lines for the receipt
 * printer. CustomerHistoryRows copies each HistoryLine into a MemoryReportSource with named
 * columns. ComposeCustomerHistoryText reads any ReportSource by those names, writes one padded
 * line per row under the shop header and name, and closes with the summed total.
 */
#include "customers/customer_history_print.h"

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/report/report_layout.h"
#include "printing/customer_receipt.h"
#include "printing/order_listings.h"

QStringList ComposeCustomerHistoryText(const QString& name, const ReportSource& rows)
{
    // Fields are looked up by name on each call; a missing field gives a null QVariant and so an
    // empty cell.
    const auto value = [&rows](int row, const char* field) {
        const int c = rows.fieldIndex(QString::fromLatin1(field));
        return c < 0 ? QVariant() : rows.value(row, c);
    };
    QStringList lines;
    AddShopHeader(lines);
    lines << QStringLiteral("*** Rendelések böngésző") << QString() << name << QString();
    double total = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant ar = value(r, "ar");
        // Each row takes fields of 10, 15, 6 and 6 characters, with a single space after the first
        // two.
        lines << PadLeft(FieldDisplayText(value(r, "datum")), 10) + QLatin1Char(' ') + PadRight(value(r, "cikkszam_nev"), 15) +
                     QLatin1Char(' ') + PadLeft(ListingWhole(value(r, "db")), 6) + PadLeft(ListingWhole(ar), 6);
        // The total is recomputed from the rows passed in, not taken from CustomerHistory::total.
        total += FieldFloat(ar);
    }
    AddListingClosingLines(lines, 29, total);
    return lines;
}

std::shared_ptr<MemoryReportSource> CustomerHistoryRows(const CustomerHistory& history)
{
    auto rows = std::make_shared<MemoryReportSource>(QStringList{QStringLiteral("datum"), QStringLiteral("cikkszam_nev"),
                                                                 QStringLiteral("db"), QStringLiteral("ar"),
                                                                 QStringLiteral("extra")});
    for (const HistoryLine& line : history.lines)
        rows->addRow({line.datum.isValid() ? QVariant(line.datum) : QVariant(), line.cikkszam_nev, qlonglong(line.db),
                      line.ar, line.extra});
    return rows;
}
