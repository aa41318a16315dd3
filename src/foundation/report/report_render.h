#pragma once
#include <QString>
#include <QStringList>

#include "foundation/report/report_definition.h"
#include "foundation/report/report_layout.h"

class QPagedPaintDevice;
class QPainter;

// Gives a PDF writer the definition's paper (when it has width and length) and lets the
// report place everything from the paper's corner. A printer takes the overload of
// foundation/ui/report_printer.h.
void ApplyReportPage(const ReportDefinition& report, QPagedPaintDevice& device);
// The paper part of it: the definition's paper, upright, when it has width and length.
void ApplyReportPaper(const ReportDefinition& report, QPagedPaintDevice& device);

// Lays the report out on the device's paper and paints every page. False with a message
// when the definition cannot run or the device cannot be painted on.
bool RenderReport(const ReportDefinition& report, QPagedPaintDevice& device, QString* error);

// Paints one laid-out page; `pixelsPerMm` is the painter's scale.
void PaintReportPage(QPainter& painter, const ReportPage& page, double pixelsPerMm);

// The printer the report goes to: the installed printer of that name (compared without
// regard to case), otherwise the default printer. Empty when there is no printer at all.
QString ChoosePrinterName(const QString& wanted, const QStringList& installed, const QString& defaultName);

// Writes the report as a PDF file.
bool WriteReportPdf(const ReportDefinition& report, const QString& path, QString* error);
