/*
 * Opens the modal HTML and delimited export dialogs, either from a GridData or from a table view.
 * The view overloads first capture the view through GridDataFromView and then call the GridData
 * overloads, passing the view's window as parent when none is given. The GridData overloads fall
 * back to the active window instead.
 */
#include "exports/grid_export_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "exports/tfrm_grid2html.h"
#include "exports/tfrm_hatarolt.h"

GridData GridDataFromView(const QTableView* view)
{
    std::vector<int> visible;
    std::vector<int> widths;
    const QHeaderView* header = view->horizontalHeader();
    // Walks visual positions rather than logical indexes, so columns the user has dragged come out
    // in the order shown. For example, logical column 2 moved to the front is pushed first.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (view->isColumnHidden(column))
            continue;
        visible.push_back(column);
        widths.push_back(view->columnWidth(column));
    }
    GridData data = GridData::FromModel(view->model(), visible, widths);
    data.setGridWidth(view->width());
    data.setTitle(view->window()->windowTitle());
    return data;
}

void HtmlExport(const GridData& grid, const QString& title, const QString& subtitle, const QString& totals, QWidget* parent)
{
    Tfrm_Grid2Html dialog(grid, title, subtitle, totals, parent ? parent : QApplication::activeWindow());
    dialog.exec();
}

void HtmlExport(const QTableView* grid, const QString& title, const QString& subtitle, const QString& totals, QWidget* parent)
{
    HtmlExport(GridDataFromView(grid), title, subtitle, totals, parent ? parent : grid->window());
}

void DelimitedExport(const GridData& data, const QString& fileName, QWidget* parent)
{
    Tfrm_Hatarolt dialog(data, fileName, parent ? parent : QApplication::activeWindow());
    dialog.exec();
}

void DelimitedExport(const QTableView* grid, const QString& fileName, QWidget* parent)
{
    DelimitedExport(GridDataFromView(grid), fileName, parent ? parent : grid->window());
}
