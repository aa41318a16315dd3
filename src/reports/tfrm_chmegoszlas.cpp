/*
 * Opens the item-type chart; ChartWindow builds it from ChartKind::Megoszlas.
 */
#include "reports/tfrm_chmegoszlas.h"

Tfrm_chMegoszlas::Tfrm_chMegoszlas(const ReportSource& rows, QWidget* parent)
    : ChartWindow(ChartKind::Megoszlas, rows, parent)
{
}
