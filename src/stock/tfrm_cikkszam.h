/*
 * Declares the price-list window, a ListWindow that overrides row opening, prefix search, sorting
 * and column fitting, and adds a recipe grid with count and cost labels under the item grid. The
 * type filter is kept as a checkable action plus the selected type value, and both feed the SQL
 * that openRows uses. The read-only accessors expose the recipe model, the labels' texts and the
 * filter value.
 */
#pragma once
#include "foundation/ui/list_window.h"

class ListRowsModel;
class QAction;
class QLabel;
class QTableView;

// "Árlista": the price list with the recipe of the current item below it.
class Tfrm_cikkszam : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_cikkszam(QWidget* parent = nullptr);

    QTableView* recipeGrid() const { return m_recipeGrid; }
    ListRowsModel* recipeRows() const { return m_recipe; }
    QString sortText() const;
    QString recipeCountText() const;
    QString recipeCostText() const;
    QString typeFilter() const { return m_type; }
    // Makes current the first row whose code equals the argument exactly; returns false if none
    // does.
    bool positionOn(const QString& cikkszam);

protected:
    void openRows() override;
    void searchFor(const QString& text) override;
    void sortBy(int column) override;
    void fitColumns() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListRowsModel* m_recipe = nullptr;
    QTableView* m_recipeGrid = nullptr;
    QLabel* m_sort = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_cost = nullptr;
    QAction* m_filter = nullptr;
    QString m_type;  // the type filter's value; empty when off
    // True while the type filter is on. It chooses the filtered SQL in sortBy and toggleFilter,
    // and whether openRows binds m_type.
    bool m_filtered = false;

    void refreshRecipe();
    void newItem();
    void editItem();
    void deleteItem();
    void toggleFilter(bool on);
    void print();
    void addRecipeLine();
    void removeRecipeLine();
    QString currentCode() const;
    int currentCikkazon() const;
};

void ShowPriceList(QWidget* parent = nullptr);
