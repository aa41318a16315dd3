#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/report/report_source.h"

// What the four chart windows draw: the query of each over a period and the series made
// of its rows. Pies have a slice per row; bars a bar per day and the average as a line.

enum class ChartKind {
    Futar,  // turnover by courier (pie)
    Megoszlas,  // turnover by item type stored with the lines (pie)
    Arbevetel,  // turnover per dispatch day (bars)
    Nyereseg,  // cash book income less expense per day (bars)
};

bool IsPieChart(ChartKind kind);
// The window's component name ("frm_chFutar") and its title.
QString ChartWindowName(ChartKind kind);
QString ChartTitle(ChartKind kind);
// The query, with :d1 and :d2; its first column labels, `osszar` is the value.
QString ChartSql(ChartKind kind);

// The rows of the chart over the period, first and last day included.
std::shared_ptr<const ReportSource> RunChartQuery(ChartKind kind, const QDate& from, const QDate& to);

struct PieSlice {
    QString label;  // the mark at the slice: courier code or item type
    double value = 0;
    double percent = 0;  // of the whole; 0 when the whole is 0
    QString legend;  // "62,5 % F01"
};
std::vector<PieSlice> PieSlices(const ReportSource& rows);

struct BarChart {
    QString barTitle;  // "Nettó" or "Nyereség"
    QStringList labels;  // each day in the short date form
    std::vector<double> values;
    std::optional<double> average;  // none without bars
};
BarChart BarSeries(ChartKind kind, const ReportSource& rows);
