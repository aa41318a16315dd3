/*
 * Shows one chart kind's rows as a pie or bar chart next to print, save and close buttons. The
 * constructor builds the chart once from the rows. Printing and saving both go through picture(),
 * a snapshot of the view widget, so what leaves the window matches what is on screen. ShowChart
 * picks the window subclass for the kind and runs it modally. The last folder a picture was saved
 * into is kept in a function-level static for the whole run, shared by all chart windows.
 */
#include "reports/chart_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "exports/save_file_dialog.h"
#include "foundation/ui/messages.h"
#include "reports/tfrm_charbevetel.h"
#include "reports/tfrm_chfutar.h"
#include "reports/tfrm_chmegoszlas.h"
#include "reports/tfrm_chnyereseg.h"

namespace {

QString& LastSaveFolder()
{
    // The folder is empty until the first successful save.
    static QString folder;
    return folder;
}

// The save dialog opens where the user keeps pictures, not in the program's working folder:
// the folder of the last picture saved, else the user's pictures folder, else home.
QString SaveStartFolder()
{
    const QString last = LastSaveFolder();
    // A remembered folder that no longer exists is skipped.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

}  // namespace

ChartWindow::ChartWindow(ChartKind kind, const ReportSource& rows, QWidget* parent)
    : MorzsaDialog(ChartWindowName(kind), Placement::Bounds, EnterKey::NextField, parent)
{
    setWindowTitle(ChartTitle(kind));
    behaviour()->setOptions(WindowBehaviour::EscCancels);
    resize(720, 480);

    auto* chart = new QChart;
    // The chart is drawn in its final state at once, so a print or save shows it complete.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    // The view takes the chart, and chart() reads it back from the view, so buildPie and buildBars
    // must run after m_view is set.
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("chart"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::NoRubberBand);  // no zooming or panning
    m_view->setFrameShape(QFrame::NoFrame);
    chart->setBackgroundPen(Qt::NoPen);
    if (IsPieChart(kind))
        buildPie(rows);
    else
        buildBars(kind, rows);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // With autoDefault off, no button becomes the Enter target of the dialog.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* print = button("btNyomtat", QStringLiteral("Nyomtat"));
    QPushButton* save = button("btMentes", QStringLiteral("Mentés"));
    QPushButton* close = button("btBezar", QStringLiteral("Bezár"));
    connect(print, &QPushButton::clicked, this, &ChartWindow::print);
    connect(save, &QPushButton::clicked, this, &ChartWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
}

QChart* ChartWindow::chart() const
{
    return m_view->chart();
}

void ChartWindow::buildPie(const ReportSource& rows)
{
    const std::vector<PieSlice> slices = PieSlices(rows);
    auto* series = new QPieSeries;
    for (const PieSlice& s : slices) {
        // The slice gets the raw sum; the pie computes the angles from the values itself.
        QPieSlice* slice = series->append(s.label, s.value);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0.08);  // a short arrow to the mark
    }
    chart()->addSeries(series);
    chart()->legend()->setAlignment(Qt::AlignRight);
    // The pie series makes one marker per slice in append order, so marker i matches slices[i];
    // the loop is bounded by both sizes.
    const QList<QLegendMarker*> markers = chart()->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && size_t(i) < slices.size(); ++i)
        markers[i]->setLabel(slices[size_t(i)].legend);
}

void ChartWindow::buildBars(ChartKind kind, const ReportSource& rows)
{
    const BarChart bars = BarSeries(kind, rows);
    auto* set = new QBarSet(bars.barTitle);
    set->setColor(Qt::blue);
    set->setLabelColor(Qt::black);  // the marks stand above the bars, on the white ground
    for (double v : bars.values)
        set->append(v);
    auto* barSeries = new QBarSeries;
    barSeries->append(set);
    barSeries->setLabelsVisible(true);
    barSeries->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);

    // The mean across the whole period, from the left edge of the first bar to the right
    // edge of the last.
    auto* average = new QLineSeries;
    average->setName(QStringLiteral("Átlagosan"));
    QPen pen(Qt::red);
    pen.setWidth(2);
    average->setPen(pen);
    average->setPointsVisible(false);
    // With no rows the line stays empty, but it is still named in the legend.
    if (bars.average) {
        // The category axis centres bar i at i, so -0.5 to n - 0.5 spans the outer edges; 3 bars
        // give -0.5 to 2.5.
        average->append(-0.5, *bars.average);
        average->append(double(bars.values.size()) - 0.5, *bars.average);
    }
    chart()->addSeries(barSeries);
    chart()->addSeries(average);

    auto* axisX = new QBarCategoryAxis;
    axisX->append(bars.labels);
    chart()->addAxis(axisX, Qt::AlignBottom);
    barSeries->attachAxis(axisX);
    average->attachAxis(axisX);

    // Bars below zero (more expense than income) stay in sight.
    double low = 0;
    double high = 0;
    for (double v : bars.values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A span of 1 when every value is 0 keeps the axis range from being empty.
    const double span = high > low ? high - low : 1;
    auto* axisY = new QValueAxis;
    // The range gets 10 % headroom above for the labels, and below only when some value is
    // negative. Values -200 and 800 give a span of 1000 and a range of -300 to 900 before the nice
    // numbers round it.
    axisY->setRange(low < 0 ? low - span * 0.1 : 0, high + span * 0.1);
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart()->addAxis(axisY, Qt::AlignLeft);
    barSeries->attachAxis(axisY);
    average->attachAxis(axisY);
    chart()->legend()->setAlignment(Qt::AlignBottom);
}

QImage ChartWindow::picture() const
{
    // The grab renders the view at its current on-screen size.
    return m_view->grab().toImage();
}

bool ChartWindow::savePicture(const QString& path, QString* error) const
{
    QImage image = picture();
    // A bitmap has no alpha channel.
    if (QFileInfo(path).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0)
        image = image.convertToFormat(QImage::Format_RGB32);
    if (image.save(path))
        return true;
    if (error)
        *error = QStringLiteral("A kép nem menthető: ") + path;
    return false;
}

void ChartWindow::paintChart(QPainter& painter, const QRectF& target) const
{
    const QImage image = picture();
    QSizeF size = image.size();
    // The picture is scaled to fit with its aspect ratio kept and anchored top-left; 720 by 480
    // into 1000 by 1000 becomes 1000 by 667.
    size.scale(target.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(target.topLeft(), size), image);
}

void ChartWindow::print()
{
    // The default printer is used directly, with no print dialog.
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Nincs telepített nyomtató."), this);
        return;
    }
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(QStringLiteral("Hiba nyomtatás közben:\r\nA nyomtatás nem indítható: ") + name, this);
        return;
    }
    // The printer's width and height are in its device pixels, the unit the painter draws in.
    paintChart(painter, QRectF(QPointF(0, 0), QSizeF(printer.width(), printer.height())));
    painter.end();
}

void ChartWindow::save()
{
    QString path =
        AskSaveFileName(SaveStartFolder(), {QStringLiteral("Bitmap file-ok (*.bmp)"), QStringLiteral("PNG képek (*.png)")},
                        QStringLiteral("bmp"), this);
    if (path.isEmpty())
        return;
    // A name without a suffix becomes .bmp, so savePicture then converts the image to RGB32.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    QString error;
    if (!savePicture(path, &error)) {
        ShowError(error, this);
        return;
    }
    // The folder is remembered only after a successful save.
    LastSaveFolder() = QFileInfo(path).absolutePath();
}

void ShowChart(ChartKind kind, const ReportSource& rows, QWidget* parent)
{
    std::unique_ptr<ChartWindow> window;
    switch (kind) {
    case ChartKind::Futar:
        window = std::make_unique<Tfrm_chFutar>(rows, parent);
        break;
    case ChartKind::Megoszlas:
        window = std::make_unique<Tfrm_chMegoszlas>(rows, parent);
        break;
    case ChartKind::Arbevetel:
        window = std::make_unique<Tfrm_chArbevetel>(rows, parent);
        break;
    case ChartKind::Nyereseg:
        window = std::make_unique<Tfrm_chNyereseg>(rows, parent);
        break;
    }
    // The unique_ptr destroys the window when ShowChart returns.
    window->exec();
}
