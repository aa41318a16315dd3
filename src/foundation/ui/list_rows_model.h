#pragma once
#include <QAbstractTableModel>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/grid_columns.h"

class Query;
class ReportSource;

// The rows of a list window over its declared columns (ListColumn: field, title, share,
// alignment, display format). Cells show the field's value through the column's format
// (FieldDisplayText: dates, times, money and number masks); the edit role is the raw value
// and the column titles answer GridRole, so that the exports read the grid as it shows.
//
// Rows come from a statement run on the helpers' connection, with every value bound by name
// (typed text only ever reaches SQL as such a value), or from rows read elsewhere.
class ListRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListRowsModel(std::vector<ListColumn> columns, QObject* parent = nullptr);
    ~ListRowsModel() override;

    const std::vector<ListColumn>& columns() const { return m_columns; }

    // Runs the statement with the values bound (a value the statement does not use is
    // passed over). Throws SqlError; the list is empty then.
    void open(const QString& sql, const QVariantMap& values = {});
    // Rows read elsewhere (a logic routine's result in a MemoryReportSource).
    void setRows(std::shared_ptr<const ReportSource> rows);
    void clear();

    // The last statement's rows (null when the rows came from setRows or none were read).
    const Query* query() const { return m_query.get(); }
    // The field's value in the row: invalid for NULL, a row out of range or an unknown field.
    QVariant value(int row, const QString& field) const;

    // Answers a cell's role before the model does (row colours, pictures, marks); an
    // invalid answer leaves the role to the model.
    using CellHook = std::function<QVariant(int row, int column, int role)>;
    void setCellHook(CellHook hook) { m_hook = std::move(hook); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ListColumn> m_columns;
    std::unique_ptr<Query> m_query;
    std::shared_ptr<const ReportSource> m_rows;
    std::vector<int> m_fieldOf;  // model column -> field of the rows, -1 when missing
    CellHook m_hook;

    void mapFields();
};
