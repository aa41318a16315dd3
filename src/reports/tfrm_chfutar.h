#pragma once
#include "reports/chart_window.h"

// "Bevételek megoszlása futárok szerint": a slice per courier.
class Tfrm_chFutar : public ChartWindow {
    Q_OBJECT
public:
    explicit Tfrm_chFutar(const ReportSource& rows, QWidget* parent = nullptr);
};
