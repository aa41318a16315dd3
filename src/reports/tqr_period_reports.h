#pragma once
#include <QDate>
#include <memory>

#include "foundation/report/report_definition.h"
#include "reports/period_reports.h"

// The graphical forms of the period reports, on the printer's own paper with bands drawn
// for a receipt roll about 70 mm wide: a framed page header with the title and the
// period, small italic column titles, a thin line under each row, totals right-aligned
// in framed boxes, and the report footer with the report's identifier.
//
//   TqrNyomNapi   "qrNyomNapi"   a group per block, total per block
//   TqrUgyfelForg "qrUgyfelForg" two lines per customer, the total
//   TqrTop50      "qrTop50"      two lines per customer, the total
//   TqrRendKat    "qrRendKat"    a group per dispatch day, count and value per day and over all
//   TqrRendCikk   "qrRendCikk"   a group per item type, count and value per type and over all
//   TqrHetNap     "qrHetNap"     a row per weekday, the total
//
// The daily summary, the customers' orders and the report by day and type take their left
// margin from "Balmargo".

// The report's identifier in its footer ("qrNyomNapi").
QString PeriodReportIdentifier(PeriodReport report);

// The definition of the report over its rows (RunPeriodReport).
ReportDefinition PeriodReportDefinition(PeriodReport report, const QDate& from, const QDate& to,
                                        std::shared_ptr<const ReportSource> rows);
