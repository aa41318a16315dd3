/*
 * Prints the three graphical stock reports as asking reports through the output rule, each inside
 * Guarded with the parent window. The stock list and the cost report each open a query on the
 * helpers' connection and wrap it in a query report source. The consumption report first asks a
 * period and gets an in-memory source built for it. The report, the source's raw pointer and the
 * parent then go to OutputReport.
 */
#include "stock/stock_reports_window.h"

#include <memory>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/report/report_source.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "printing/report_output_window.h"
#include "stock/consumption.h"
#include "stock/raw_materials.h"

void PrintStockList(QWidget* parent)
{
    Guarded(parent, [parent] {
        Query rows(HelperConnection());
        rows.setSql(StockListSql());
        rows.open();
        auto source = std::make_shared<QueryReportSource>(rows);
        OutputReport(TqrKlt(source), ReportOutputKind::Asking, source.get(), parent);
    });
}

void PrintConsumptionReport(QWidget* parent)
{
    QDate to = Clock::Today();
    // The period offered runs from one month before today to today; a cancelled period dialog
    // prints nothing.
    QDate from = to.addMonths(-1);
    if (!InputPeriod(&from, &to, QString(), parent))
        return;
    Guarded(parent, [&] {
        // The report gets the shared source and OutputReport its raw pointer; this local shared
        // pointer keeps the source alive at least until OutputReport returns.
        const std::shared_ptr<MemoryReportSource> source = PeriodConsumption(from, to);
        OutputReport(TqrAlapanyagFogy(source, from, to), ReportOutputKind::Asking, source.get(), parent);
    });
}

void PrintCostReport(QWidget* parent)
{
    Guarded(parent, [parent] {
        Query rows(HelperConnection());
        rows.setSql(CostReportSql());
        rows.open();
        auto source = std::make_shared<QueryReportSource>(rows);
        OutputReport(TqrBekerules(source), ReportOutputKind::Asking, source.get(), parent);
    });
}
