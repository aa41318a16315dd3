#pragma once
#include <QString>

class QWidget;
class ReportDefinition;

// Shows the report in a modal preview directed to the named printer (the default printer
// when that name is not installed); the user may print from it, with the report's copies.
// A report that cannot run shows its message with ShowError and returns false.
//
// With a dialog responder installed the window is not shown: the responder gets
// kind "reportpreview", the report's title, the printer in `items` and the page count as
// `value`; an accepted answer prints the report as the print button would.
bool ShowReportPreview(const ReportDefinition& report, const QString& printerName = QString(), QWidget* parent = nullptr);
