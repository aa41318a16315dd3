#pragma once
#include <optional>

#include "foundation/ui/list_window.h"
#include "orders/item_lookup.h"

// Lets the operator choose an orderable item. True on OK with *item filled; a cancel
// leaves the texts empty, the price as it was and the discount flag off. Without a window
// when a dialog responder is installed: kind "frm_CikkszamValaszt", the preselection as
// text and value; an accepted answer's value is the chosen code.
bool PickItem(const QString& preselect, ItemRecord* item, QWidget* parent = nullptr);

// The item picker: active items narrowed by a search text, in the remembered sort order.
class Tfrm_CikkszamValaszt : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_CikkszamValaszt(QWidget* parent = nullptr);

    // Opens the list in the sort order of "Sorrend" and positions on the preselected code
    // (no move when it is not listed). False when the statement failed (shown).
    bool open(const QString& preselect = QString());

    // The chosen item after OK.
    const std::optional<ItemRecord>& chosen() const { return m_chosen; }

    QString sortColumn() const { return sortField(); }
    // A click on the title of the column: the new sort order, remembered in "Sorrend".
    void sortByColumn(int column) { sortBy(column); }

    int rowCount() const;
    std::optional<ItemRecord> item(int row) const;
    QString statusText() const { return positionText(); }

protected:
    void searchFor(const QString& text) override;
    void sortBy(int column) override;
    void choose() override;

private:
    std::optional<ItemRecord> m_chosen;
};
