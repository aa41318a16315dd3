#pragma once
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QAbstractItemView;
class QAction;
class QComboBox;
class QKeySequence;
class QString;
class QTableView;
class QWidget;

// Background of the column a list is ordered by.
QColor SortColour();  // RGB(255,255,185)

// Paints the sort column of a grid in the sort colour; every other column keeps the window
// colour. A background the model gives for a cell (a row colour) wins over both.
// Optionally the selected cell of the sort column is drawn in the selection colour
// darkened by 10, so the sort column stays visible in the current row.
class SortColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit SortColumnDelegate(QObject* parent = nullptr);

    void setSortColumn(int column) { m_columns = {column}; }
    // A list read by more than one column paints each of them.
    void setSortColumns(QList<int> columns) { m_columns = std::move(columns); }
    int sortColumn() const { return m_columns.isEmpty() ? -1 : m_columns.first(); }
    void setDarkenSelection(bool on) { m_darkenSelection = on; }

    // A cell too narrow for its text shows the whole text as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The cell's whole text when the cell is too narrow to show it, else empty.
    static QString CutText(const QStyleOptionViewItem& option, const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QList<int> m_columns;
    bool m_darkenSelection = false;
};

// A read-only list grid as the list windows use it: whole rows, one at a time, rows of one
// line, clickable column titles, the grid's own actions as its context menu.
QTableView* MakeListGrid(const QString& name, QAbstractItemModel* model, QWidget* parent);

// A named action of the window with its caption and key, the key working anywhere in the
// window.
QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption, const QKeySequence& key);

// The current row of a list (-1 when none), and moving it (a row out of range is ignored).
int CurrentRow(const QAbstractItemView* view);
void SetCurrentRow(QAbstractItemView* view, int row);

// Sets the grid's sort column(s) (installing a SortColumnDelegate when the grid has none).
void HighlightSortColumn(QTableView* grid, int column);
void HighlightSortColumns(QTableView* grid, const QList<int>& columns);

// Key filters for a line edit or an editable combo: a typed a-z becomes A-Z while the
// text is empty (CapitalizeFirst), or also after a space (CapitalizeWords). Accented
// letters are left as typed.
void CapitalizeFirst(QWidget* edit);
void CapitalizeWords(QWidget* edit);

// Runs the statement on the helpers' connection (HelperConnection()) and fills the combo with the first column
// of every row (NULL as empty text), after `firstItem` when one is given. A pick-only
// combo with items gets its first item selected. Statement errors (SqlError) reach the caller.
void FillCombo(QComboBox* combo, const QString& statement, const QString& firstItem = QString());
