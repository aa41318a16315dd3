#pragma once
#include <QImage>
#include <memory>

#include "foundation/report/report_source.h"
#include "foundation/ui/window_base.h"
#include "reports/chart_data.h"

class QChart;
class QChartView;
class QPainter;
class QPushButton;

// What the four chart windows share: the chart over the whole client area and, on the
// right, "Nyomtat" (the chart on the default printer), "Mentés" (the chart as a picture,
// BMP or PNG by the name's suffix, BMP without one) and "Bezár" (Esc).
class ChartWindow : public MorzsaDialog {
    Q_OBJECT
public:
    QChart* chart() const;
    QChartView* chartView() const { return m_view; }

    // The chart as the window shows it.
    QImage picture() const;
    // Writes the picture in the format its name asks for; false with a message.
    bool savePicture(const QString& path, QString* error) const;
    // Paints the chart scaled into `target` (printer pages, PDF).
    void paintChart(QPainter& painter, const QRectF& target) const;

protected:
    ChartWindow(ChartKind kind, const ReportSource& rows, QWidget* parent);

private:
    QChartView* m_view;
    void buildPie(const ReportSource& rows);
    void buildBars(ChartKind kind, const ReportSource& rows);
    void print();
    void save();
};

// Opens the chart's window over the rows, modally.
void ShowChart(ChartKind kind, const ReportSource& rows, QWidget* parent = nullptr);
