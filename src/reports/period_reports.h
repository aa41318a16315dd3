#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/report/report_source.h"

// The six sales reports of a period: what each reads and its text form for the receipt
// printer. The graphical forms are in tqr_period_reports.h.

enum class PeriodReport {
    NapiOsszesen,  // daily summary: items by type and orders by courier (scratch table osszegzo)
    UgyfelForg,  // customers' orders
    Top50,  // customer ranking
    RendKat,  // by dispatch day and item type
    RendCikk,  // by item, under the type, code and name stored with each line
    HetNap,  // by weekday of the day taken
};

struct ReportPeriod {
    QDate from;
    QDate to;
};

// The period the launcher offers: today for the daily summary, a month (same day of the
// previous month) for most, twelve months for the ranking, 56 days for the weekdays.
ReportPeriod DefaultPeriod(PeriodReport report, const QDate& today);

// Whether the report has a text form ("Grafikus" off prints it on the receipt printer).
bool HasTextForm(PeriodReport report);

// The statement of the report, with the parameters :d1 and :d2 (the daily summary: its
// reading statement; it is filled by DailySummaryFillSql).
QString PeriodReportSql(PeriodReport report);
// The two statements that fill osszegzo, with :pd1 and :pd2.
QStringList DailySummaryFillSql();

// The report's rows over the period, first and last day included. The daily summary
// empties and refills osszegzo and reads it back in one write transaction, so that two
// workstations running it at once do not mix their rows. SqlError on a failing statement.
std::shared_ptr<const ReportSource> RunPeriodReport(PeriodReport report, const QDate& from, const QDate& to);

// The text form of the report over its rows (empty for the report by item, which has none).
QStringList ComposePeriodReportText(PeriodReport report, const QDate& from, const QDate& to, const ReportSource& rows);
