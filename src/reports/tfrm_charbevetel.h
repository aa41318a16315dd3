#pragma once
#include "reports/chart_window.h"

// "Árbevétel alakulása": the turnover per dispatch day and its average.
class Tfrm_chArbevetel : public ChartWindow {
    Q_OBJECT
public:
    explicit Tfrm_chArbevetel(const ReportSource& rows, QWidget* parent = nullptr);
};
