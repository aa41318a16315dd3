/*
 * Sends the courier reports to output. The settlement slip is built and goes straight to preview.
 * Each period report first asks for a period, then opens its rows, builds the definition from the
 * same dates, and outputs it with the asking choice. A failure inside Guarded stops the flow
 * before any output.
 */
#include "couriers/courier_print_window.h"

#include <functional>
#include <memory>

#include "couriers/courier_reports.h"
#include "foundation/core/clock.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "printing/report_output_window.h"

namespace {
using Rows = std::shared_ptr<const ReportSource>;

void PrintPeriodReport(QWidget* parent, const std::function<Rows(const QDate&, const QDate&)>& open,
                       const std::function<ReportDefinition(const QDate&, const QDate&, Rows)>& make)
{
    QDate d2 = Clock::Today();
    // The proposed period runs from one month before today to today.
    QDate d1 = d2.addMonths(-1);
    if (!InputPeriod(&d1, &d2, QString(), parent))
        return;
    Rows rows;
    if (!Guarded(parent, [&] { rows = open(d1, d2); }))
        return;
    // The local rows pointer keeps the source alive while OutputReport uses the raw pointer.
    OutputReport(make(d1, d2, rows), ReportOutputKind::Asking, rows.get(), parent);
}
}  // namespace

void PrintSettlementSlip(int futarszamol, QWidget* parent)
{
    ReportDefinition report;
    // Output happens only when building the slip, including its queries, succeeded.
    if (Guarded(parent, [&] { report = TqrFutarForg3(futarszamol); }))
        OutputReport(report, ReportOutputKind::Previewing, nullptr, parent);
}

void PrintFutarForg(QWidget* parent)
{
    PrintPeriodReport(parent, OpenFutarForgRows, TqrFutarForg);
}

void PrintFutarOssz(QWidget* parent)
{
    PrintPeriodReport(parent, OpenFutarOsszRows, TqrFutarOssz);
}

void PrintFutarReszletes(QWidget* parent)
{
    PrintPeriodReport(parent, OpenFutarReszletesRows, TqrFutarReszletes);
}
