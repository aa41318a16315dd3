#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Query;

// The rows a report runs over. Values are typed as the engine gives them: QDate, QTime,
// double, qlonglong, QString; an invalid QVariant is NULL.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual QVariant value(int row, int column) const = 0;

    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when missing
};

// Reads an open query; the caller opens it before the report runs and closes it after.
class QueryReportSource : public ReportSource {
public:
    explicit QueryReportSource(const Query& query) : m_query(query) {}
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int column) const override;

private:
    const Query& m_query;
};

// Rows held in memory (tests, reports that compute their rows).
class MemoryReportSource : public ReportSource {
public:
    explicit MemoryReportSource(QStringList fields) : m_fields(std::move(fields)) {}
    void addRow(std::vector<QVariant> values);  // padded or cut to the field count

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int column) const override;

private:
    QStringList m_fields;
    std::vector<std::vector<QVariant>> m_rows;
};

// One row while calculated fields are filled: the source's columns and the calculated ones.
class ReportRow {
public:
    ReportRow(const QStringList& names, std::vector<QVariant>& values, int index)
        : m_names(names),
          m_values(values),
          m_index(index)
    {
    }

    int index() const { return m_index; }  // row number in the source, from 0
    QVariant value(const QString& field) const;  // invalid for an unknown field
    // False for an unknown field.
    bool setValue(const QString& field, const QVariant& value);

private:
    int column(const QString& field) const;
    const QStringList& m_names;
    std::vector<QVariant>& m_values;
    int m_index;
};
