/*
 * Opens the courier chart; ChartWindow builds it from ChartKind::Futar.
 */
#include "reports/tfrm_chfutar.h"

Tfrm_chFutar::Tfrm_chFutar(const ReportSource& rows, QWidget* parent) : ChartWindow(ChartKind::Futar, rows, parent)
{
}
