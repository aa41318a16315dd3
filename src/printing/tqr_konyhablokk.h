#pragma once
#include "foundation/report/report_definition.h"

// The graphical kitchen ticket on a 69.1 mm roll: order number, times, the lines grouped
// by item type with their quantities and extras, the note at the end. No prices.

// Elements the printing sets per ticket.
inline const QString kTimedOrderLabel = QStringLiteral("lbIdorendeles");  // hidden until the order is timed
inline const QString kBannerLabel = QStringLiteral("lbBanner");

// Prepared once per order: no rows, no title, the timed-order mark hidden, the left margin
// "Balmargo". The caller sets the title and the rows of each ticket (OpenKitchenTicketQuery).
ReportDefinition TqrKonyhaBlokk();
