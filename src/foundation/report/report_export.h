#pragma once
#include <QChar>
#include <QString>

class ReportSource;

// Writes a report's rows as delimited text, Windows-1250 with CRLF line ends: a first
// line of the field names (or an empty line without `header`), then one line per row.
// Every field, the last one too, is enclosed in `quote` (a null QChar: none) and
// followed by the delimiter. Values are the plain text of the field, without display format;
// a delimiter or quote inside a value is written as it is.
bool ExportDelimited(const ReportSource& source, const QString& path, QChar delimiter, QChar quote, QString* error,
                     bool header = true);
