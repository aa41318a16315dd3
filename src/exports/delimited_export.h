#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class GridData;

// The choices of the delimited export.
struct DelimitedOptions {
    QChar delimiter = QLatin1Char(';');
    QChar qualifier;  // null: none
    bool multiLine = false;  // memo fields as their lines joined by "|"
    bool fieldNames = false;  // heading with the field names, not the display labels
    bool header = true;  // first line holds the headings (else it is empty)
};

// The first line (empty without a header) and the line of one record, over the given
// fields in the order given. Every field, the last one too, is followed by the delimiter.
// Values are the plain text of the field. One that holds the delimiter, the qualifier or a
// line break is quoted and its quotes doubled, so that it reads back as one value (without
// a qualifier: the double quote, also for a value that starts with one); the others are
// written as they are.
// Binary fields, and memo fields without multiLine, are "BLOB".
QString DelimitedHeaderLine(const GridData& data, const std::vector<int>& fields, const DelimitedOptions& options);
QString DelimitedRecordLine(const GridData& data, int row, const std::vector<int>& fields, const DelimitedOptions& options);

// Windows-1250 with CRLF after every line.
QByteArray DelimitedBytes(const QStringList& lines);
