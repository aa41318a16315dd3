#pragma once
#include <QString>

class QPrinter;
class ReportDefinition;

// Reports on the installed printers (Qt's print support links the widgets, so this lives
// here rather than in the report engine).

// Gives a printer the definition's paper (when it has width and length), the whole page
// to paint on, and the report's title as the job's name.
void ApplyReportPage(const ReportDefinition& report, QPrinter& printer);

// The installed printer of that name (compared without regard to case), otherwise the
// default printer. Empty when there is no printer at all.
QString ResolvePrinterName(const QString& wanted);

// Prints without preview on the named printer (see ResolvePrinterName) with the
// definition's copies; the title is the job's name.
bool PrintReport(const ReportDefinition& report, const QString& printerName, QString* error);
