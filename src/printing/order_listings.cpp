/*
 * Composes the text listing of orders for the receipt printer. It starts with the shop header and
 * the period caption, then puts the rows under a date heading each time the date changes, and ends
 * with the closing total. Each row's sumar is shown whole in its column and added unrounded to the
 * running total. AddListingClosingLines gives every listing the same ending: total line, banner
 * and seven feed lines.
 */
#include "printing/order_listings.h"

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"
#include "printing/customer_receipt.h"

namespace {

const QString kWhole = QStringLiteral("########0");

QVariant Value(const ReportSource& rows, int row, const QString& field)
{
    const int c = rows.fieldIndex(field);
    return c < 0 ? QVariant() : rows.value(row, c);
}

}  // namespace

QString ListingWhole(const QVariant& value)
{
    return FormatFloat(kWhole, FieldFloat(value));
}

void AddListingClosingLines(QStringList& lines, int totalWidth, double total)
{
    // "Összesen" is right-aligned in 11 columns and the total in totalWidth after it; the order
    // list passes 19, giving a 30-column line.
    lines << QString() << PadLeft(QStringLiteral("Összesen"), 11) + PadLeft(FormatFloat(kWhole, total), totalWidth)
          << QString() << BannerLine();
    for (int i = 0; i < 7; ++i)
        lines << QString();
}

QStringList ComposeOrderListText(const QString& periodCaption, const ReportSource& rows)
{
    QStringList lines;
    AddShopHeader(lines);
    lines << QStringLiteral("*** Rendelések böngésző") << periodCaption << QString();
    double total = 0;
    QVariant day;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant datum = Value(rows, r, QStringLiteral("datum"));
        // r == 0 forces the first heading even when the first date is null and so compares equal
        // to the empty starting value.
        if (r == 0 || datum != day) {
            lines << QString() << QStringLiteral("Dátum: ") + FieldDisplayText(datum, QStringLiteral("yyyy.mm.dd"))
                  << QString();
            day = datum;
        }
        const QVariant sumar = Value(rows, r, QStringLiteral("sumar"));
        // Columns are 4 (order number, at least three digits), 1, 15 (customer), 1, 10 (courier)
        // and 9 (amount): 40 characters.
        lines << PadLeft(FieldDisplayText(Value(rows, r, QStringLiteral("rendel")), QStringLiteral("000")), 4) +
                     QLatin1Char(' ') + PadRight(Value(rows, r, QStringLiteral("ugyfel_nev")), 15) + QLatin1Char(' ') +
                     PadRight(Value(rows, r, QStringLiteral("futar")), 10) + PadLeft(ListingWhole(sumar), 9);
        // The total adds the raw values, so it can differ from the sum of the rounded figures
        // printed above it.
        total += FieldFloat(sumar);
    }
    AddListingClosingLines(lines, 19, total);
    return lines;
}
