#pragma once

class QWidget;
class ReportDefinition;
class ReportSource;

// How a graphical report leaves the program. An asking report offers preview, print or
// export; a previewing report goes to the preview.
enum class ReportOutputKind { Asking, Previewing };

// The dialog "Nyomtatás típusa": 0 "Nyomtatási kép", 1 "Nyomtatás", 2 "Excelbe (CSV)",
// -1 for "Mégsem". Through the dialog responder as kind "reportoutput" (value: the index).
int AskReportOutput(QWidget* parent = nullptr);

// The output rule: on profile 1's printer when it is installed (straight to it when
// "ElobbNyomkep" is off; else the choice or the preview), otherwise the preview on the
// default printer. `query` holds the rows to export; the report's own source when null.
void OutputReport(const ReportDefinition& report, ReportOutputKind kind, const ReportSource* query = nullptr,
                  QWidget* parent = nullptr);

// The export behind "Excelbe (CSV)": Services().exportReportRows, which the program sets to
// the delimited-export window at start; without that (printing on its own), a save dialog
// and a semicolon-delimited file without text marks.
void ExportReportRows(const ReportSource& rows, QWidget* parent = nullptr);
