/*
 * Gives each chart kind its window name, title and SQL, runs the query over a date range, and
 * turns the rows into pie slices or a bar series. Every query returns the label in its first
 * column and the value in osszar. RunChartQuery binds d1 and d2 to the two dates, and PieSlices
 * and BarSeries read the resulting source by those two conventions.
 */
#include "reports/chart_data.h"

#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "printing/customer_receipt.h"

bool IsPieChart(ChartKind kind)
{
    // The two kinds grouped by category are pies; the two grouped by day are bars.
    return kind == ChartKind::Futar || kind == ChartKind::Megoszlas;
}

QString ChartWindowName(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Futar:
        return QStringLiteral("frm_chFutar");
    case ChartKind::Megoszlas:
        return QStringLiteral("frm_chMegoszlas");
    case ChartKind::Arbevetel:
        return QStringLiteral("frm_chArbevetel");
    case ChartKind::Nyereseg:
        return QStringLiteral("frm_chNyereseg");
    }
    // This is reached only for a value outside the enumerators, and the result is then empty.
    return QString();
}

QString ChartTitle(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Futar:
        return QStringLiteral("Bevételek megoszlása futárok szerint");
    case ChartKind::Megoszlas:
        return QStringLiteral("Bevételek megoszlása termék típusonként");
    case ChartKind::Arbevetel:
        return QStringLiteral("Árbevétel alakulása");
    case ChartKind::Nyereseg:
        return QStringLiteral("Nyereség alakulása");
    }
    return QString();
}

QString ChartSql(ChartKind kind)
{
    switch (kind) {
    case ChartKind::Futar:
        // Only orders with kiadva 'I' and storno 'N' count, summed per courier by dispatch date.
        return QStringLiteral(
            "SELECT rendeles.futar, SUM(rendeles.ar) AS osszar FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN :d1 "
            "and :d2) AND (kiadva='I') and (storno='N') GROUP BY rendeles.futar ORDER BY 1;");
    case ChartKind::Megoszlas:
        // The amount is db * ar per line, joined to its order for the date and status filters, and
        // grouped by the type stored on the line.
        return QStringLiteral(
            "SELECT rendeles_sor.tipus, SUM(rendeles_sor.db*rendeles_sor.ar) AS osszar FROM rendeles_sor INNER JOIN "
            "rendeles ON (rendeles_sor.rendeles = rendeles.rendeles) WHERE (rendeles.dat_kiadva BETWEEN :d1 and :d2) "
            "AND (kiadva='I') and (storno='N') GROUP BY rendeles_sor.tipus ORDER BY 1;");
    case ChartKind::Arbevetel:
        return QStringLiteral(
            "SELECT rendeles.dat_kiadva, SUM(rendeles.ar) AS osszar FROM rendeles WHERE (rendeles.dat_kiadva BETWEEN "
            ":d1 and :d2) AND (kiadva='I') and (storno='N') GROUP BY rendeles.dat_kiadva ORDER BY 1;");
    case ChartKind::Nyereseg:
        return QStringLiteral(
            "SELECT kassza.datum, SUM(kassza.bevetel-kassza.kiadas) AS osszar FROM kassza WHERE (kassza.datum BETWEEN "
            ":d1 and :d2) GROUP BY kassza.datum ORDER BY 1;");
    }
    return QString();
}

std::shared_ptr<const ReportSource> RunChartQuery(ChartKind kind, const QDate& from, const QDate& to)
{
    // BETWEEN includes both ends, so the first and last days are counted.
    return RunPrintQuery(ChartSql(kind), {{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}});
}

namespace {
double Osszar(const ReportSource& rows, int row)
{
    const int c = rows.fieldIndex(QStringLiteral("osszar"));
    // When the osszar column is missing, every value is 0 rather than an error.
    return c < 0 ? 0 : FieldFloat(rows.value(row, c));
}
}  // namespace

std::vector<PieSlice> PieSlices(const ReportSource& rows)
{
    std::vector<PieSlice> slices;
    // All values are summed first; the percentages need the whole, so they follow in a second
    // pass.
    double whole = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        PieSlice s;
        s.label = FieldText(rows.value(r, 0));
        s.value = Osszar(rows, r);
        whole += s.value;
        slices.push_back(s);
    }
    for (PieSlice& s : slices) {
        // For example, values 50 and 30 give a whole of 80, so 62.5 % and 37.5 %. A whole of 0
        // gives 0 % for every slice.
        s.percent = whole != 0 ? s.value * 100 / whole : 0;
        s.legend = FormatFloat(QStringLiteral("##0.0"), s.percent) + QStringLiteral(" % ") + s.label;
    }
    return slices;
}

BarChart BarSeries(ChartKind kind, const ReportSource& rows)
{
    BarChart chart;
    chart.barTitle = kind == ChartKind::Nyereseg ? QStringLiteral("Nyereség") : QStringLiteral("Nettó");
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // The first column is read as a date for the axis label.
        chart.labels << ShortDateText(FieldDate(rows.value(r, 0)));
        chart.values.push_back(Osszar(rows, r));
        sum += chart.values.back();
    }
    // The average is set only when there are bars; 100, 200 and 300 give 200.
    if (!chart.values.empty())
        chart.average = sum / double(chart.values.size());
    return chart;
}
