#pragma once
#include "reports/chart_data.h"
#include "reports/period_reports.h"

class CommandRegistry;
class QWidget;

// The six period reports of "Nyomtatások" (aNyomNapi, aNyomUgyfelIdoszak, aTop50,
// aNyomRendelIdoszak, aNyomEtelSzerint, aHetNapja) and the four charts of "Diagramok"
// (aChFutar, aChMegoszlas, aChArbevetel, aChNyereseg).
void RegisterReportCommands(CommandRegistry& registry);

// Asks the period (the report's default first) and puts the report out: its text form on
// the receipt printer when it has one and "Grafikus" is off, else the graphical form
// through the output rule (previewing, or asking for the reports by item and by weekday).
void PeriodReportCommand(PeriodReport report, QWidget* parent = nullptr);

// Asks the period (a month back from today) and opens the chart's window.
void ChartCommand(ChartKind kind, QWidget* parent = nullptr);
