/*
 * Paints laid-out reports onto a paged device. RenderReport lays the report out on the device's
 * full paper, falling back to A4 when the device reports none. It then paints each page, scaling
 * millimetres by the device's logical DPI. Paper and margins must therefore be set before
 * RenderReport, as WriteReportPdf does for a PDF writer. ChoosePrinterName picks the printer a
 * report goes to.
 */
#include "foundation/report/report_render.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void ApplyReportPaper(const ReportDefinition& report, QPagedPaintDevice& device)
{
    if (report.page.width > 0 && report.page.length > 0) {
        device.setPageSize(QPageSize(QSizeF(report.page.width, report.page.length), QPageSize::Millimeter, QString(),
                                     QPageSize::ExactMatch));
        // Portrait keeps the width and length as given, so the page is not turned.
        device.setPageOrientation(QPageLayout::Portrait);
    }
}

void ApplyReportPage(const ReportDefinition& report, QPagedPaintDevice& device)
{
    ApplyReportPaper(report, device);
    // Zero margins make the painter's origin the paper's corner, where the layout measures from.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PaintReportPage(QPainter& painter, const ReportPage& page, double s)
{
    // Converts a rect from millimetres to device pixels.
    const auto scaled = [s](const QRectF& r) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); };
    painter.setBrush(Qt::NoBrush);
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Line:
            // The pen is at least one pixel wide so thin lines never vanish; 0.2 mm at 1200 dpi is
            // about 9.4 px.
            painter.setPen(QPen(Qt::black, qMax(1.0, item.penWidth * s)));
            painter.drawLine(QLineF(item.line.p1() * s, item.line.p2() * s));
            break;
        case ReportItem::Kind::Frame:
            painter.setPen(QPen(Qt::black, qMax(1.0, item.penWidth * s)));
            painter.drawRect(scaled(item.rect));
            break;
        case ReportItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(scaled(item.rect), item.image);
            break;
        case ReportItem::Kind::Text: {
            painter.setPen(Qt::black);
            painter.setFont(ToQFont(item.font));
            // The layout has already broken the lines, so each is drawn as a single top-aligned
            // line and text wider than its rect is not clipped.
            const int flags =
                int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
            for (int i = 0; i < item.lines.size(); ++i) {
                // Line i sits i line heights below the rect's top; at 4.5 mm, the third line
                // starts 9 mm down.
                const QRectF line(item.rect.x(), item.rect.y() + i * item.lineHeight, item.rect.width(), item.lineHeight);
                painter.drawText(scaled(line), flags, item.lines[i]);
            }
            break;
        }
        }
    }
}

bool RenderReport(const ReportDefinition& report, QPagedPaintDevice& device, QString* error)
{
    // The full rect is the whole paper, margins included, in millimetres.
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const ReportDocument doc = LayoutReport(report, paper.isEmpty() ? kDefaultPaperMm : paper);
    if (!doc.ok()) {
        if (error)
            *error = doc.error;
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("A nyomtatás nem indítható: %1").arg(report.title);
        return false;
    }
    // The PDF writer's 1200 dpi gives about 47.24 px per mm.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int p = 0; p < doc.pageCount(); ++p) {
        // A new page is started before every page but the first, and the painter is ended if that
        // fails.
        if (p > 0 && !device.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("Új oldal nem kezdhető: %1").arg(report.title);
            return false;
        }
        PaintReportPage(painter, doc.pages[size_t(p)], pixelsPerMm);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("A nyomtatás nem fejezhető be: %1").arg(report.title);
        return false;
    }
    return true;
}

QString ChoosePrinterName(const QString& wanted, const QStringList& installed, const QString& defaultName)
{
    // A blank name goes straight to the default. A match returns the installed spelling, not the
    // wanted one.
    const QString name = wanted.trimmed();
    if (!name.isEmpty())
        for (const QString& printer : installed)
            if (printer.compare(name, Qt::CaseInsensitive) == 0)
                return printer;
    return defaultName;
}

bool WriteReportPdf(const ReportDefinition& report, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Morzsa"));
    // The same 1200 dpi grid the layout measures text on.
    writer.setResolution(1200);
    ApplyReportPage(report, writer);
    return RenderReport(report, writer, error);
}
