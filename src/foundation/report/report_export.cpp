/*
 * Builds the whole delimited text in memory from the source's field names and rows, then writes it
 * in one go through QSaveFile. The target file is replaced only when open, write, flush and commit
 * all succeed.
 */
#include "foundation/report/report_export.h"

#include <QFile>
#include <QSaveFile>

#include "foundation/core/codec.h"
#include "foundation/report/report_layout.h"
#include "foundation/report/report_source.h"

bool ExportDelimited(const ReportSource& source, const QString& path, QChar delimiter, QChar quote, QString* error, bool header)
{
    const QString q = quote.isNull() ? QString() : QString(quote);
    const QStringList fields = source.fieldNames();
    QString text;
    if (header)
        for (const QString& field : fields)
            text += q + field + q + delimiter;
    // The line end is written even without a header, which leaves an empty first line.
    text += QLatin1String("\r\n");
    for (int row = 0; row < source.rowCount(); ++row) {
        for (int c = 0; c < fields.size(); ++c)
            text += q + FieldDisplayText(source.value(row, c)) + q + delimiter;
        text += QLatin1String("\r\n");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ToWin1250(text)) < 0 || !file.flush() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
