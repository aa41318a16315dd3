/*
 * Builds the courier register: the couriers whose torolve is 'N', ordered by code, with commands
 * for new, edit, delete, a file export and an HTML export, plus a search box that matches the
 * start of the code. The fifth column draws an icon from ofutar in place of its text. New and edit
 * open the Tfrm_Futar editor and, when it is accepted, reopen the list and move to the saved code.
 * Delete asks first, then reopens and keeps the cursor near its old row. ShowCourierRegister runs
 * the window modally.
 */
#include "couriers/tfrm_futarok.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>

#include "couriers/courier_register.h"
#include "couriers/tfrm_futar.h"
#include "exports/grid_export_window.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// The list is built once on first call and shared by reference. Whatever width the base class
// gives the last entry, fitColumns then sets that column to 70 pixels.
const std::vector<ListColumn>& RegisterColumns()
{
    static const std::vector<ListColumn> columns = {
        {"futar", "kód", 0.2},         {"futar_nev", "név", 0.4},    {"telefon", "telefon", 0.2},
        {"beosztas", "beosztás", 0.2}, {"ofutar", "futár?", 0.0001},
    };
    return columns;
}
// Index of "ofutar" in RegisterColumns; both the cell hook and fitColumns depend on that position,
// so reordering the columns means changing this too.
constexpr int kPictureColumn = 4;
}  // namespace

Tfrm_Futarok::Tfrm_Futarok(QWidget* parent) : ListWindow(QStringLiteral("frm_Futarok"), QStringLiteral("grdFutarok"), parent)
{
    setWindowTitle(CourierText::Title);
    // Kept so that setEnterCommand can bind Enter to editing.
    QAction* edit = nullptr;
    addCommand("aUj", QStringLiteral("Új Futár"), Qt::Key_Insert, [this] { newCourier(); });
    edit = addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { editCourier(); });
    addCommand("aTorol", QStringLiteral("Töröl"), Qt::CTRL | Qt::Key_Delete, [this] { deleteCourier(); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] {
        Query table;
        // The export reads the whole futar table, deleted rows included, not the filtered grid. It
        // runs only when Guarded reports that the open went through.
        if (Guarded(this, [&] {
                table.setSql(QStringLiteral("SELECT * FROM futar;"));
                table.open();
            }))
            DelimitedExport(GridData::FromQuery(table), QStringLiteral("futar"), this);
    });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), QStringLiteral("Futárok"), QString(), QString(), this); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    setEnterCommand(edit);
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Futárok  "));
    addSearch(QStringLiteral("edKeres"));
    setSearchSelectsOnEntry(true);

    // The model is kept so the cell hook can read ofutar from the same rows.
    ListRowsModel* model =
        useRows(RegisterColumns(),
                {QStringLiteral(
                     "SELECT futar,futar_nev,telefon,beosztas,ofutar FROM futar\nWHERE torolve='N'\nORDER BY futar;"),
                 {},
                 {},
                 QString()});
    // Both icons are fetched once from the style and captured by value in the hook.
    const QIcon yes = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon no = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // For the picture column the display text is blanked, so the letter does not show beside the
    // icon. ofutar 'I' gives the apply icon; any other value, NULL included, gives the cancel
    // icon.
    model->setCellHook([model, yes, no](int row, int column, int role) -> QVariant {
        if (column != kPictureColumn)
            return {};
        if (role == Qt::DisplayRole)
            return QString();
        if (role == Qt::DecorationRole)
            return FieldText(model->value(row, QStringLiteral("ofutar"))) == QLatin1String("I") ? yes : no;
        return {};
    });
    // Column 0 is highlighted to match ORDER BY futar.
    HighlightSortColumn(grid(), 0);
    setWidthReserve(117);
    // About 90 average characters wide and 400 pixels high.
    resize(AverageCharWidth(font()) * 90, 400);
    reopen();
}

void Tfrm_Futarok::fitColumns()
{
    ListWindow::fitColumns();
    grid()->setColumnWidth(kPictureColumn, 70);
}

QString Tfrm_Futarok::currentCode() const
{
    return FieldText(chosenValue(QStringLiteral("futar")));
}

void Tfrm_Futarok::reopenAt(const QString& futar)
{
    // The scan runs after reopen. If the code is not found, for example an empty saved code, the
    // cursor stays where reopen left it.
    reopen();
    for (int row = 0; row < rows()->rowCount(); ++row)
        if (FieldText(rows()->value(row, QStringLiteral("futar"))) == futar) {
            setCurrentRow(row);
            return;
        }
}

void Tfrm_Futarok::searchFor(const QString& text)
{
    // Moves to the first code that begins with the text; a failed search stays put.
    const QString wanted = text.toLower();
    // The comparison ignores case on both sides, so "ab" finds "AB12".
    for (int row = 0; row < rows()->rowCount(); ++row)
        if (FieldText(rows()->value(row, QStringLiteral("futar"))).toLower().startsWith(wanted)) {
            setCurrentRow(row);
            return;
        }
}

void Tfrm_Futarok::newCourier()
{
    Tfrm_Futar editor(NewCourierRecord(), true, this);
    if (editor.exec() == QDialog::Accepted)
        reopenAt(editor.savedCode());
}

void Tfrm_Futarok::editCourier()
{
    if (currentRow() < 0)
        return;
    std::optional<CourierRecord> courier;
    // Stops when Guarded reports a failure, or when ReadCourier yields nothing for the code.
    if (!Guarded(this, [&] { courier = ReadCourier(currentCode()); }) || !courier)
        return;
    Tfrm_Futar editor(*courier, false, this);
    if (editor.exec() == QDialog::Accepted)
        reopenAt(editor.savedCode());
}

void Tfrm_Futarok::deleteCourier()
{
    if (currentRow() < 0 || !AskYesNo(CourierText::AskDelete, CourierText::Confirm, this))
        return;
    // The row is remembered before deleting. After the reopen, qMin clamps it: deleting row 4 of 5
    // leaves 4 rows, so row 3 is chosen. An emptied list gives -1.
    const int row = currentRow();
    // The list is reopened even when the deletion failed.
    Guarded(this, [&] { DeleteCourier(currentCode()); });
    reopen();
    setCurrentRow(qMin(row, rows()->rowCount() - 1));
}

void ShowCourierRegister(QWidget* parent)
{
    // Without a parent, the active window is used.
    Tfrm_Futarok window(parent ? parent : QApplication::activeWindow());
    window.exec();
}
