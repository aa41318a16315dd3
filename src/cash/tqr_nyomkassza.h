#pragma once
#include <QDate>
#include <memory>

#include "foundation/report/report_definition.h"

// "Kasszatörténet": the entries of a period with their income, expense and balance, the
// period's totals and its "Egyenleg", on a 75 mm roll.

// The entries of the period (CashBookSql), kept for the report.
std::shared_ptr<const ReportSource> OpenCashHistoryRows(const QDate& d1, const QDate& d2);

ReportDefinition TqrNyomKassza(const QDate& d1, const QDate& d2, std::shared_ptr<const ReportSource> rows);
