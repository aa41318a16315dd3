#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class GridData;

// The HTML page of a grid: title, subtitle, one table row per record with the grid's
// columns as shown, an optional totals row, the row count and the time of writing.
// `totals` names the fields to add up, separated by ";" (the first 50 count).
// `progress` is called with the number of rows written, every 10 rows.
QStringList GridHtmlLines(const GridData& grid, const QString& title, const QString& subtitle, const QString& totals,
                          const QDateTime& now, const std::function<void(int rows)>& progress = {});

// The page as the file holds it: Windows-1250, CRLF after every line; a character outside
// the code page as its numeric character reference ("&#241;" for ñ).
QByteArray GridHtmlBytes(const QStringList& lines);

// "<", ">", "&" and quotes as entities: values come from the data (a customer's name) and
// must not turn into markup.
QString HtmlEscaped(const QString& text);

// Writes the page (Clock::Now() as the time of writing); false with the reason in *error.
bool WriteGridHtml(const GridData& grid, const QString& path, const QString& title, const QString& subtitle,
                   const QString& totals, QString* error, const std::function<void(int rows)>& progress = {});
