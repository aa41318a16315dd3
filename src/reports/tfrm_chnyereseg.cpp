/*
 * Opens the profit chart; ChartWindow builds it from ChartKind::Nyereseg.
 */
#include "reports/tfrm_chnyereseg.h"

Tfrm_chNyereseg::Tfrm_chNyereseg(const ReportSource& rows, QWidget* parent) : ChartWindow(ChartKind::Nyereseg, rows, parent)
{
}
