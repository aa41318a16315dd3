#pragma once
#include "reports/chart_window.h"

// "Nyereség alakulása": the cash book's income less expense per day and its average.
class Tfrm_chNyereseg : public ChartWindow {
    Q_OBJECT
public:
    explicit Tfrm_chNyereseg(const ReportSource& rows, QWidget* parent = nullptr);
};
