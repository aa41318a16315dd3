/*
 * Opens the turnover chart; ChartWindow builds it from ChartKind::Arbevetel.
 */
#include "reports/tfrm_charbevetel.h"

Tfrm_chArbevetel::Tfrm_chArbevetel(const ReportSource& rows, QWidget* parent)
    : ChartWindow(ChartKind::Arbevetel, rows, parent)
{
}
