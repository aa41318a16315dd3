#pragma once
#include <QString>

#include "exports/grid_data.h"

class QTableView;
class QWidget;

// The exports a list window offers ("Html export", "Excelbe...").
//
//   HtmlExport(grdArlista, "Árlista");                               // what the grid shows
//   HtmlExport(grdElszamol, "Futár elszámolás", period, "jegy;leadando");
//   DelimitedExport(grdArlista);                                     // every field of its model
//   DelimitedExport(GridData::FromQuery(qryKassza, columns), fileName);

// The grid's visible columns in the view's order, with their captions, widths, alignment
// and shown texts; every model column is a field of the dataset. The view's model must
// outlive the returned data.
GridData GridDataFromView(const QTableView* view);

// The HTML export dialog (Tfrm_Grid2Html), modal. `totals`: fields to add up, ";" between.
void HtmlExport(const GridData& grid, const QString& title, const QString& subtitle = QString(),
                const QString& totals = QString(), QWidget* parent = nullptr);
void HtmlExport(const QTableView* grid, const QString& title, const QString& subtitle = QString(),
                const QString& totals = QString(), QWidget* parent = nullptr);

// The delimited export dialog (Tfrm_Hatarolt), modal.
void DelimitedExport(const GridData& data, const QString& fileName = QString(), QWidget* parent = nullptr);
void DelimitedExport(const QTableView* grid, const QString& fileName = QString(), QWidget* parent = nullptr);
