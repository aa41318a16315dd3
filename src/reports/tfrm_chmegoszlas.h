#pragma once
#include "reports/chart_window.h"

// "Bevételek megoszlása termék típusonként": a slice per item type.
class Tfrm_chMegoszlas : public ChartWindow {
    Q_OBJECT
public:
    explicit Tfrm_chMegoszlas(const ReportSource& rows, QWidget* parent = nullptr);
};
