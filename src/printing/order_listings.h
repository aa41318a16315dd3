#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/report/report_source.h"
#include "printing/printer_profile.h"

class Query;
class QWidget;

// Text listings of what a browsing window shows, for the receipt printer (profile 1).

// The order browsers' rows (`datum`, `rendel`, `ugyfel_nev`, `futar`, `sumar`) under the
// period caption, a heading per delivery day, and the total.
QStringList ComposeOrderListText(const QString& periodCaption, const ReportSource& rows);

// What every listing ends with: the total right-aligned in `totalWidth` after "Összesen",
// the banner and the feed lines.
void AddListingClosingLines(QStringList& lines, int totalWidth, double total);
// A listing's whole number: the value rounded, without decimals.
QString ListingWhole(const QVariant& value);
