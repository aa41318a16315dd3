#include "exports/delimited_export.h"

#include "exports/grid_data.h"
#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"

namespace {

// The chosen qualifier around the value, and the delimiter after it. A value holding the
// delimiter, the qualifier or a line break would shift the columns of the row when read
// back, so it is quoted whatever was chosen, with the quote inside doubled; so is, with
// "Semmi", a value that starts with a double quote, which a reader would take for one.
// Every other value is written exactly as chosen.
QString Qualified(const QString& text, const DelimitedOptions& options)
{
    const bool none = options.qualifier.isNull();
    const QChar quote = none ? QLatin1Char('"') : options.qualifier;
    const bool breaks = text.contains(options.delimiter) || text.contains(QLatin1Char('\n')) ||
                        text.contains(QLatin1Char('\r')) || (none ? text.startsWith(quote) : text.contains(quote));
    if (breaks) {
        QString doubled = text;
        doubled.replace(quote, QString(2, quote));
        return quote + doubled + quote + options.delimiter;
    }
    const QString q = none ? QString() : QString(options.qualifier);
    return q + text + q + options.delimiter;
}

}  // namespace

QString DelimitedHeaderLine(const GridData& data, const std::vector<int>& fields, const DelimitedOptions& options)
{
    QString line;
    if (!options.header)
        return line;
    for (int f : fields)
        line += Qualified(options.fieldNames ? data.fieldNames().value(f) : data.fieldLabel(f), options);
    return line;
}

QString DelimitedRecordLine(const GridData& data, int row, const std::vector<int>& fields, const DelimitedOptions& options)
{
    QString line;
    for (int f : fields) {
        QString text;
        const QVariant value = data.value(row, f);
        if (data.fieldKind(f) == GridFieldKind::Memo && options.multiLine)
            text = JoinLines(FieldText(value), QStringLiteral("|")).replace(options.delimiter, QLatin1Char(','));
        else if (data.fieldKind(f) != GridFieldKind::Plain || value.typeId() == QMetaType::QByteArray)
            text = QStringLiteral("BLOB");
        else
            text = data.plainText(row, f);
        line += Qualified(text, options);
    }
    return line;
}

QByteArray DelimitedBytes(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return ToWin1250(text);
}
