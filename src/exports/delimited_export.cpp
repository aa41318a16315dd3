#include "exports/delimited_export.h"

#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "exports/grid_data.h"

namespace {

QString Qualified(const QString& text, const DelimitedOptions& options)
{
    const QString q = options.qualifier.isNull() ? QString() : QString(options.qualifier);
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

QString DelimitedRecordLine(const GridData& data, int row, const std::vector<int>& fields,
                            const DelimitedOptions& options)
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
