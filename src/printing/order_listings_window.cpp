/*
 * Composes the listing from the query's current rows, puts the query back on its first row, and
 * then previews and prints on profile 1. Returns whether the printout was handed over.
 */
#include "printing/order_listings_window.h"

#include "foundation/engine/query.h"
#include "foundation/report/report_source.h"
#include "printing/order_listings.h"
#include "printing/print_text_window.h"

bool PrintOrderListText(const QString& periodCaption, Query& query, QWidget* parent)
{
    const QStringList lines = ComposeOrderListText(periodCaption, QueryReportSource(query));
    query.first();
    return PrintTextLines(1, lines, parent);
}
