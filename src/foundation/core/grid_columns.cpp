/*
 * Turns column declarations into what a grid shows: cell text, pixel widths, header answers and
 * the index of a field's column. GridCellText picks the form from the value's type and applies the
 * column's mask only to numbers.
 */
#include "foundation/core/grid_columns.h"

#include <QDate>
#include <QTime>

#include "foundation/core/format.h"

QString GridCellText(const ListColumn& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return ShortDateText(value.toDate());
    case QMetaType::QTime:
        return LongTimeText(value.toTime());
    case QMetaType::Double:
        // Without a mask a double is written with up to fifteen significant digits and a decimal
        // comma, the same form FormatFloat gives for an empty mask.
        if (column.format)
            return FormatFloat(QString::fromLatin1(column.format), value.toDouble());
        return QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integer types are read as qlonglong and go through the number mask as doubles.
        if (column.format)
            return FormatFloat(QString::fromLatin1(column.format), double(value.toLongLong()));
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

std::vector<int> GridColumnWidths(const std::vector<ListColumn>& columns, int gridWidth, int reserve)
{
    std::vector<int> widths;
    widths.reserve(columns.size());
    const int usable = gridWidth - reserve;
    for (const ListColumn& c : columns)
        widths.push_back(qMax(0, int(usable * c.share + 1e-6)));
    return widths;
}

QVariant ListColumnHeader(const ListColumn& column, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return column.titleText();
    case GridRole::Field:
        return column.fieldName();
    case GridRole::Format:
        return column.format ? QString::fromLatin1(column.format) : QString();
    default:
        return {};
    }
}

int GridColumnOf(const std::vector<ListColumn>& columns, const QString& field)
{
    for (size_t i = 0; i < columns.size(); ++i)
        if (field.compare(QLatin1String(columns[i].field), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
