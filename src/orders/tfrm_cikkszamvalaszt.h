#pragma once
#include <memory>
#include <optional>

#include "foundation/ui/window_base.h"
#include "orders/item_lookup.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class ItemPickerModel;

// Lets the operator choose an orderable item. True on OK with *item filled; a cancel
// leaves the texts empty, the price as it was and the discount flag off. Without a window
// when a dialog responder is installed: kind "frm_CikkszamValaszt", the preselection as
// text and value; an accepted answer's value is the chosen code.
bool PickItem(const QString& preselect, ItemRecord* item, QWidget* parent = nullptr);

// The item picker: active items narrowed by a search text, in the remembered sort order.
class Tfrm_CikkszamValaszt : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_CikkszamValaszt(QWidget* parent = nullptr);
    ~Tfrm_CikkszamValaszt() override;

    // Opens the list in the sort order of "Sorrend" and positions on the preselected code
    // (no move when it is not listed). False when the statement failed (shown).
    bool open(const QString& preselect = QString());

    // The chosen item after OK.
    const std::optional<ItemRecord>& chosen() const { return m_chosen; }

    QString sql() const { return m_sql; }
    QString sortColumn() const { return m_sortColumn; }
    // A click on the title of the column: the new sort order, remembered in "Sorrend".
    void sortByColumn(int column);

    int rowCount() const;
    int currentRow() const;                 // -1 without a current row
    std::optional<ItemRecord> item(int row) const;
    QString statusText() const;

    QLineEdit* searchEdit() const { return m_search; }
    QTableView* grid() const { return m_grid; }
    QAction* chooseAction() const { return m_aKivalaszt; }
    QAction* cancelAction() const { return m_aMegsem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ItemPickerModel* m_model;
    QLineEdit* m_search;
    QTableView* m_grid;
    QLabel* m_status;
    QAction* m_aKivalaszt;
    QAction* m_aMegsem;
    QString m_sql;
    QString m_searchText;  // what the statement's :keres stands for
    QString m_sortColumn;
    std::optional<ItemRecord> m_chosen;

    bool reopen();  // false when the statement failed (shown)
    void search(const QString& text);
    void setCurrentRow(int row);
    void showPosition();
    void choose();
    void fitColumns();
};
