/*
 * Binds the named report and chart actions to commands and runs them. Each registered action
 * captures the desk and asks it for its owner only when invoked, and it keeps its own copy of the
 * report or chart kind from that loop pass. Both commands follow the same order: ask the period,
 * then run the query under Guarded, stopping on a cancel or a failure. Finally they pass the rows
 * to the printer, the report output or the chart window.
 */
#include "reports/report_window_commands.h"

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "printing/print_text_window.h"
#include "printing/report_output_window.h"
#include "reports/chart_window.h"
#include "reports/tqr_period_reports.h"

void PeriodReportCommand(PeriodReport report, QWidget* parent)
{
    // The weekday report joins hetnapok, so FillWeekdays runs first; if it fails the period is
    // never asked.
    if (report == PeriodReport::HetNap && !Guarded(parent, [] { FillWeekdays(); }))
        return;
    ReportPeriod period = DefaultPeriod(report, Clock::Today());
    if (!InputPeriod(&period.from, &period.to, QString(), parent))
        return;
    std::shared_ptr<const ReportSource> rows;
    if (!Guarded(parent, [&] { rows = RunPeriodReport(report, period.from, period.to); }))
        return;
    // Beall.Grafikus decides only for reports with a text form; the report by item always goes to
    // the graphical output.
    if (HasTextForm(report) && !Beall.Grafikus) {
        PrintTextLines(1, ComposePeriodReportText(report, period.from, period.to, *rows), parent);
        return;
    }
    // The reports by item and by weekday ask how to put out; the rest open a preview.
    const bool asking = report == PeriodReport::RendCikk || report == PeriodReport::HetNap;
    OutputReport(PeriodReportDefinition(report, period.from, period.to, rows),
                 asking ? ReportOutputKind::Asking : ReportOutputKind::Previewing, nullptr, parent);
}

void ChartCommand(ChartKind kind, QWidget* parent)
{
    QDate to = Clock::Today();
    QDate from = to.addMonths(-1);
    if (!InputPeriod(&from, &to, QString(), parent))
        return;
    std::shared_ptr<const ReportSource> rows;
    if (!Guarded(parent, [&] { rows = RunChartQuery(kind, from, to); }))
        return;
    ShowChart(kind, *rows, parent);
}

void RegisterReportCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    const struct {
        const char* name;
        PeriodReport report;
    } reports[] = {
        {"aNyomNapi", PeriodReport::NapiOsszesen},
        {"aNyomUgyfelIdoszak", PeriodReport::UgyfelForg},
        {"aTop50", PeriodReport::Top50},
        {"aNyomRendelIdoszak", PeriodReport::RendKat},
        {"aNyomEtelSzerint", PeriodReport::RendCikk},
        {"aHetNapja", PeriodReport::HetNap},
    };
    for (const auto& r : reports) {
        const PeriodReport report = r.report;
        registry.add(QString::fromLatin1(r.name), [desk, report] { PeriodReportCommand(report, desk->owner()); });
    }
    const struct {
        const char* name;
        ChartKind kind;
    } charts[] = {
        {"aChFutar", ChartKind::Futar},
        {"aChMegoszlas", ChartKind::Megoszlas},
        {"aChArbevetel", ChartKind::Arbevetel},
        {"aChNyereseg", ChartKind::Nyereseg},
    };
    for (const auto& c : charts) {
        const ChartKind kind = c.kind;
        registry.add(QString::fromLatin1(c.name), [desk, kind] { ChartCommand(kind, desk->owner()); });
    }
}
