/*
 * Adapts a query or an item model for the exports. GridData keeps the source rows, the field names
 * read once at construction, a kind and label per field, and the grid columns, each resolved to a
 * field index. A column whose field is not found resolves to -1 and shows empty text. FromModel
 * wraps a model in a row source whose fields are its columns and whose shown text is the model's
 * DisplayRole.
 */
#include "exports/grid_data.h"

#include <QAbstractItemModel>

#include "foundation/engine/query.h"
#include "foundation/report/report_layout.h"

namespace {

// The rows of a model; its columns are the fields.
class ModelRowSource : public ReportSource {
public:
    explicit ModelRowSource(const QAbstractItemModel* model) : m_model(model) {}

    int rowCount() const override { return m_model->rowCount(); }
    QStringList fieldNames() const override
    {
        QStringList names;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const QVariant field = m_model->headerData(c, Qt::Horizontal, GridRole::Field);
            // A column without a GridRole::Field header is named by its caption, so field names
            // may repeat or be empty when captions do.
            names << (field.isValid() ? field.toString() : title(c));
        }
        return names;
    }
    QVariant value(int row, int column) const override
    {
        const QModelIndex index = m_model->index(row, column);
        const QVariant raw = m_model->data(index, Qt::EditRole);
        // EditRole carries the raw value that plainText formats; a model answering only
        // DisplayRole falls back to that text.
        return raw.isValid() ? raw : m_model->data(index, Qt::DisplayRole);
    }

    QString title(int column) const { return m_model->headerData(column, Qt::Horizontal).toString(); }
    QString format(int column) const { return m_model->headerData(column, Qt::Horizontal, GridRole::Format).toString(); }
    Qt::Alignment alignment(int column) const
    {
        QVariant a;
        // Alignment comes from the first row's cell, then the header, then left; an empty model
        // skips the cell lookup.
        if (m_model->rowCount() > 0)
            a = m_model->data(m_model->index(0, column), Qt::TextAlignmentRole);
        if (!a.isValid())
            a = m_model->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        return a.isValid() ? Qt::Alignment(a.toInt()) : Qt::Alignment(Qt::AlignLeft);
    }
    QString display(int row, int column) const
    {
        return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
    }

private:
    const QAbstractItemModel* m_model;
};

}  // namespace

bool IsNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

GridData::GridData(std::shared_ptr<const ReportSource> rows, std::vector<GridColumn> columns)
    : m_rows(std::move(rows)),
      m_fields(m_rows->fieldNames()),
      m_columns(std::move(columns))
{
    // Kinds and labels are sized to the field count here, so the setters can index them directly;
    // an empty label means no override.
    m_kinds.assign(size_t(m_fields.size()), GridFieldKind::Plain);
    for (int f = 0; f < m_fields.size(); ++f)
        m_labels << QString();
    if (m_columns.empty()) {
        for (int f = 0; f < m_fields.size(); ++f) {
            GridColumn column;
            column.field = m_fields[f];
            column.title = m_fields[f];
            for (int r = 0; r < m_rows->rowCount(); ++r) {
                const QVariant v = m_rows->value(r, f);
                // The first non-null value decides: a number right-aligns the column, anything
                // else keeps the left default, and a field null in every row stays left.
                if (v.isValid() && !v.isNull()) {
                    if (IsNumberType(v.typeId()))
                        column.alignment = Qt::AlignRight;
                    break;
                }
            }
            m_columns.push_back(column);
        }
    }
    // Resolved once: a column whose field matches no name, even case-insensitively, gets -1, which
    // displayText turns into an empty cell.
    for (const GridColumn& column : m_columns)
        m_columnFields.push_back(fieldIndex(column.field));
}

GridData GridData::FromQuery(const Query& query, std::vector<GridColumn> columns)
{
    return GridData(std::make_shared<QueryReportSource>(query), std::move(columns));
}

GridData GridData::FromModel(const QAbstractItemModel* model, const std::vector<int>& visible, const std::vector<int>& widths)
{
    auto source = std::make_shared<ModelRowSource>(model);
    // With a 4-column model and no visible list, the columns are 0 to 3. With visible {2,0} and
    // widths {100}, column 2 gets 100 and column 0 the default 64.
    std::vector<int> shown = visible;
    if (shown.empty())
        for (int c = 0; c < model->columnCount(); ++c)
            shown.push_back(c);
    const QStringList fields = source->fieldNames();
    std::vector<GridColumn> columns;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int c = shown[i];
        GridColumn column;
        column.field = fields.value(c);
        column.title = source->title(c);
        column.format = source->format(c);
        column.alignment = source->alignment(c);
        if (i < widths.size())
            column.width = widths[i];
        columns.push_back(column);
    }
    GridData data(source, std::move(columns));
    for (int c = 0; c < fields.size(); ++c)
        data.m_labels[c] = source->title(c);  // hidden columns keep their captions
    // Columns are fields one to one, so the field number is the model column.
    data.setDisplaySupplier([source](int row, int field) { return source->display(row, field); });
    return data;
}

int GridData::fieldIndex(const QString& name) const
{
    // Returns the first match, so of fields whose names differ only in case, only the earliest is
    // found by name.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString GridData::fieldLabel(int field) const
{
    // value() keeps an out-of-range field from indexing past the end: it falls through to the
    // column lookup and finally to an empty name.
    if (!m_labels.value(field).isEmpty())
        return m_labels[field];
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columnFields[c] == field && !m_columns[c].title.isEmpty())
            return m_columns[c].title;
    return m_fields.value(field);
}

GridFieldKind GridData::fieldKind(int field) const
{
    return m_kinds[size_t(field)];
}

void GridData::setFieldKind(const QString& field, GridFieldKind kind)
{
    const int f = fieldIndex(field);
    if (f >= 0)
        m_kinds[size_t(f)] = kind;
}

void GridData::setFieldLabel(const QString& field, const QString& label)
{
    const int f = fieldIndex(field);
    if (f >= 0)
        m_labels[f] = label;
}

QVariant GridData::value(int row, int field) const
{
    return m_rows->value(row, field);
}

QString GridData::plainText(int row, int field) const
{
    return FieldDisplayText(value(row, field));
}

int GridData::gridWidth() const
{
    // A width set with setGridWidth takes precedence; otherwise three default columns give 3 × 64
    // = 192.
    if (m_gridWidth > 0)
        return m_gridWidth;
    int sum = 0;
    for (const GridColumn& column : m_columns)
        sum += column.width;
    return sum;
}

QString GridData::displayText(int row, int column) const
{
    const int field = m_columnFields[size_t(column)];
    if (field < 0)
        return QString();
    // A supplier, as set by FromModel, replaces the column format entirely, so the model's own
    // DisplayRole text is exported as the grid shows it.
    if (m_display)
        return m_display(row, field);
    return FieldDisplayText(value(row, field), m_columns[size_t(column)].format);
}

QString GridData::shownText(int row, int field) const
{
    // When several columns show the field, the first one decides; a field with no column falls
    // back to the unformatted plain text.
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columnFields[c] == field)
            return displayText(row, int(c));
    return plainText(row, field);
}

QString GridData::fieldFormat(int field) const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columnFields[c] == field)
            return m_columns[c].format;
    return QString();
}
