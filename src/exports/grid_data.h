#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "foundation/report/report_source.h"

class QAbstractItemModel;
class Query;

// What a list hands to the exports: the rows of its dataset and the columns its grid shows.
//
//   HtmlExport(GridData::FromQuery(qry, columns), "Futárok");        // a query and its columns
//   HtmlExport(grdFutar, "Futárok");                                 // a QTableView, one call
//   DelimitedExport(GridData(reportSource));                         // the report output rule
//
// GridData does not own the query or model it reads; they must outlive the export.

// One visible grid column.
struct GridColumn {
    QString field;  // dataset field it shows; a column bound to no field is left out
    QString title;  // caption
    QString format;  // display format ("### ### ##0", "yyyy.mm.dd"), empty for the plain text
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 64;  // pixels (or any unit shared with GridData::gridWidth)
};

// True for the value types that are numbers (integers and floating point).
bool IsNumberType(int typeId);

// How the delimited export treats a field.
enum class GridFieldKind { Plain, Memo, Binary };

// The roles a grid model answers for the exports (GridRole) are the lists' own,
// foundation/core/grid_columns.h.

class GridData {
public:
    // No columns: one left- or right-aligned column per field, titled with its name.
    explicit GridData(std::shared_ptr<const ReportSource> rows, std::vector<GridColumn> columns = {});

    static GridData FromQuery(const Query& query, std::vector<GridColumn> columns = {});
    // Every model column is a field; `visible` (model column numbers) and `widths` pick and
    // size the grid's columns, all of them at 64 when not given.
    static GridData FromModel(const QAbstractItemModel* model, const std::vector<int>& visible = {},
                              const std::vector<int>& widths = {});

    // ---- the dataset -------------------------------------------------------------------
    int rowCount() const { return m_rows->rowCount(); }
    int fieldCount() const { return int(m_fields.size()); }
    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const;  // case-insensitive, -1 when missing
    // The label set for the field, else the caption of the column showing it, else its name.
    QString fieldLabel(int field) const;
    void setFieldLabel(const QString& field, const QString& label);
    GridFieldKind fieldKind(int field) const;
    void setFieldKind(const QString& field, GridFieldKind kind);
    QVariant value(int row, int field) const;
    // The plain text of a value, no display format ("2024. 03. 01.", "1234,5").
    QString plainText(int row, int field) const;

    // ---- the grid ----------------------------------------------------------------------
    const std::vector<GridColumn>& columns() const { return m_columns; }
    int columnField(int column) const { return m_columnFields[size_t(column)]; }
    // Width the column widths are a share of: the sum of the columns unless set.
    int gridWidth() const;
    void setGridWidth(int width) { m_gridWidth = width; }
    // What the grid shows in the cell: the value with the column's display format.
    QString displayText(int row, int column) const;

    // The text the grid shows for a field: through the column showing it, else the plain
    // text in the grid's default form.
    QString shownText(int row, int field) const;
    // The display format of the column showing the field, empty when none or no column.
    QString fieldFormat(int field) const;

    // What the export is called (the list window's title); names the worksheet.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Shown text supplier for sources whose display is their own (a model's DisplayRole).
    using DisplaySupplier = std::function<QString(int row, int field)>;
    void setDisplaySupplier(DisplaySupplier supplier) { m_display = std::move(supplier); }

private:
    std::shared_ptr<const ReportSource> m_rows;
    QStringList m_fields;
    std::vector<GridFieldKind> m_kinds;
    QStringList m_labels;
    std::vector<GridColumn> m_columns;
    std::vector<int> m_columnFields;
    int m_gridWidth = 0;
    DisplaySupplier m_display;
    QString m_title;
};
