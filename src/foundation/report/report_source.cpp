/*
 * Provides report data: a query-backed source, an in-memory source, and ReportRow, a named view of
 * one row's values handed to hooks. Field names resolve without regard to case, and the first
 * match wins.
 */
#include "foundation/report/report_source.h"

#include "foundation/engine/query.h"

namespace {
int IndexOf(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
}  // namespace

int ReportSource::fieldIndex(const QString& name) const
{
    return IndexOf(fieldNames(), name);
}

int QueryReportSource::rowCount() const
{
    // A query that is not open counts as having no rows.
    return m_query.isOpen() ? m_query.rowCount() : 0;
}

QStringList QueryReportSource::fieldNames() const
{
    return m_query.fieldNames();
}

QVariant QueryReportSource::value(int row, int column) const
{
    return m_query.value(row, column);
}

void MemoryReportSource::addRow(std::vector<QVariant> values)
{
    // Each row is padded or cut to the field count, so every row holds exactly one value per
    // field.
    values.resize(size_t(m_fields.size()));
    m_rows.push_back(std::move(values));
}

QVariant MemoryReportSource::value(int row, int column) const
{
    // Any out-of-range row or column gives an invalid value instead of reading past the table.
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

int ReportRow::column(const QString& field) const
{
    return IndexOf(m_names, field);
}

QVariant ReportRow::value(const QString& field) const
{
    const int c = column(field);
    // An unknown field reads as an invalid value.
    return c < 0 ? QVariant() : m_values[size_t(c)];
}

bool ReportRow::setValue(const QString& field, const QVariant& value)
{
    const int c = column(field);
    // An unknown field changes nothing and returns false.
    if (c < 0)
        return false;
    m_values[size_t(c)] = value;
    return true;
}
