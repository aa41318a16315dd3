#pragma once
#include <QKeySequence>
#include <QVariant>
#include <functional>
#include <vector>

#include "foundation/core/grid_columns.h"
#include "foundation/ui/window_base.h"

class QAction;
class QAbstractItemModel;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTableView;
class QToolBar;
class ListRowsModel;

// What a list window runs: the statement it opens with and, for a search box, the statement
// and the bound value for a typed text. The typed text reaches SQL only as the value of
// :keres; a click on a column title replaces the statement's ORDER BY line.
struct ListStatement {
    QString sql;
    std::function<QString(const QString& typed, const QString& sortField)> search;
    std::function<QString(const QString& typed)> pattern;  // the value of :keres
    QString sortField;  // the field the list opens sorted by
};

// A list window: a tool bar of named commands, a title bar (caption, labels, an optional
// search box), a grid of declared columns, and a status bar with the record position. A
// click on a column title sorts by it and paints it in the sort colour; Up, Down, PgUp,
// PgDn go from the search box to the grid and a letter typed into the grid starts a new
// search (ListSearchKey). A new window:
//
//   Tfrm_Arlista::Tfrm_Arlista(QWidget* parent)
//       : ListWindow(QStringLiteral("frm_Arlista"), QStringLiteral("grdArlista"), parent)
//   {
//       setWindowTitle(QStringLiteral("Árlista"));
//       addCommand("aUj", QStringLiteral("Új"), Qt::Key_Insert, [this] { newItem(); });
//       addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
//                  [this] { HtmlExport(grid(), QStringLiteral("Árlista")); });  // exports read the grid
//       addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
//       addSearch(QStringLiteral("edKeres"));
//       addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Árlista"));
//       useRows(ArlistaColumns(), {ArlistaSql(), ArlistaSearchSql, ArlistaSearchPattern, "cikkszam"});
//       reopen();
//   }
//
// Without a sort field the titles do not sort; rows read elsewhere go in by overriding
// openRows() with rows()->setRows(...). A picker calls addPickerParts("edKeres")
// ("Kiválasztás" on Enter, "Mégsem" on Esc, the search box and the title) and reads the
// chosen row (chosenValue, or pick() for exec and value in one). A window with a model of
// its own hands it over with useModel() and overrides openRows(), searchFor() and sortBy().
class ListWindow : public MorzsaDialog {
    Q_OBJECT
public:
    QTableView* grid() const { return m_grid; }
    QAbstractItemModel* listModel() const { return m_model; }
    ListRowsModel* rows() const { return m_rows; }  // null with a model of the window's own
    QLineEdit* searchEdit() const { return m_search; }  // null without a search box
    QString searchText() const { return m_searchText; }
    QString sql() const { return m_sql; }
    QString sortField() const { return m_sortField; }
    QString positionText() const;
    QAction* action(const QString& name) const;

    int currentRow() const;  // -1 without one
    void setCurrentRow(int row);

    // The field's value in the current row (invalid without one); after an accepted pick,
    // the chosen row's.
    QVariant chosenValue(const QString& field) const;
    // Runs the window modally: the field's value of the chosen row, invalid when cancelled.
    QVariant pick(const QString& field);

    // Reads the rows again and stands on the first; false when that failed (shown).
    bool reopen();

signals:
    void reopened();

protected:
    // `name`: the window's objectName (settings section); `gridName`: the grid's. A list
    // whose grid is as wide as its columns keeps its size and remembers its place only
    // (Placement::Pos); the others remember their bounds.
    ListWindow(const QString& name, const QString& gridName, QWidget* parent, Placement placement = Placement::Bounds);

    // ---- building (in the window's constructor) -------------------------------------
    // A named command: window-wide key, a tool bar button and an entry of the grid's menu.
    QAction* addCommand(const char* name, const QString& caption, const QKeySequence& key, std::function<void()> handler);
    // "Kiválasztás" (Enter, double click) runs choose(), "Mégsem" (Esc) cancels.
    void addPickCommands();
    // A picker's parts: the pick commands, the search box and the window title as the
    // caption beside it ("lblCim").
    QLineEdit* addPickerParts(const QString& searchName);
    // A list that also serves for choosing: "Elfogad" (Enter) accepts the current row and is
    // there only when `selecting`, "Bezár" (Esc) closes; Enter runs "Elfogad" when selecting,
    // else `otherwise`.
    void addAcceptCommands(bool selecting, QAction* otherwise);
    // What Enter in the search box or the grid and a double click on a row trigger.
    void setEnterCommand(QAction* action) { m_enterAction = action; }
    // The title bar's parts, left to right in the order added; without parts it is not shown.
    QLineEdit* addSearch(const QString& name);
    QLabel* addTitleLabel(const QString& name, const QString& text = QString(), bool bold = true);
    void addTitlePicture(const QPixmap& picture);
    void placeTitleBarAboveToolBar();
    // A panel of the status bar after the position.
    QLabel* addStatusPanel(const QString& name, int stretch = 1);
    // The position panel's text while the list is empty (else "0: 0").
    void setEmptyPositionText(const QString& text) { m_emptyPosition = text; }
    // Entered by click, Tab or key, the search box selects its text.
    void setSearchSelectsOnEntry(bool on) { m_selectOnEntry = on; }
    // What has the focus when the window opens: the search box, else the grid, unless set.
    void setFirstFocus(QWidget* widget) { m_firstFocus = widget; }
    // Grid pixels not shared out among the columns' shares (44 unless set).
    void setWidthReserve(int pixels) { m_reserve = pixels; }

    // The rows model over the declared columns, with the statement reopen() runs.
    ListRowsModel* useRows(std::vector<ListColumn> columns, ListStatement statement = {});
    // A model of the window's own, shown over the declared columns (shares, hidden ones).
    void useModel(QAbstractItemModel* model, std::vector<ListColumn> columns);

    QToolBar* toolBar() const { return m_toolBar; }
    QStatusBar* statusBar() const { return m_status; }
    QLabel* positionLabel() const { return m_position; }

    // ---- what the windows may change --------------------------------------------------
    // Reads the rows (throws SqlError): the statement with :keres bound.
    virtual void openRows();
    // A new search text: the statement for it, read again.
    virtual void searchFor(const QString& text);
    // A click on a column title: sorted by its field, the search kept, the column painted.
    virtual void sortBy(int column);
    // The picker's choice; accepts when there is a current row.
    virtual void choose();
    // Column widths from the shares; a share of 0 hides the column.
    virtual void fitColumns();
    const std::vector<ListColumn>& columns() const { return m_columns; }
    void setSql(const QString& sql) { m_sql = sql; }
    void showPosition();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* m_toolBar;
    QFrame* m_titleBar;
    QBoxLayout* m_titleLayout;
    QTableView* m_grid;
    QStatusBar* m_status;
    QLabel* m_position;
    QLineEdit* m_search = nullptr;
    QAbstractItemModel* m_model = nullptr;
    ListRowsModel* m_rows = nullptr;
    QAction* m_enterAction = nullptr;
    QWidget* m_firstFocus = nullptr;
    std::vector<ListColumn> m_columns;
    ListStatement m_statement;
    QString m_sql;
    QString m_searchText;
    QString m_sortField;
    QString m_emptyPosition;
    bool m_selectOnEntry = false;
    int m_reserve = 44;
};
