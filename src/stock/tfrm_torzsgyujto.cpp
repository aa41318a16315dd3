/*
 * Lists the raw materials in a sortable grid for maintenance or for picking one. New, edit, delete
 * and stock count each run their dialog or stock function, then reopen the list and position on
 * the affected raw material by its "gyujto" id. ChooseGyujtoWithPrice asks an active dialog
 * responder first and reads the price from the stored record. Otherwise it runs the window in
 * selection mode and takes the id and price from the chosen row.
 */
#include "stock/tfrm_torzsgyujto.h"

#include <QAction>
#include <QLineEdit>
#include <QTableView>

#include "exports/grid_export_window.h"
#include "foundation/core/helpers.h"
#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "stock/raw_materials.h"
#include "stock/stock_common.h"
#include "stock/stock_reports_window.h"
#include "stock/stock_window.h"
#include "stock/tfrm_keszletmodosit.h"
#include "stock/tfrm_torzsgyujto_szerkeszt.h"

namespace {

// Built once. The column index given to sortBy indexes this list, and the "ar" field here is what
// chosenPrice reads.
const std::vector<ListColumn>& GyujtoColumns()
{
    static const std::vector<ListColumn> columns = {
        {"gyujto_kod", "kód", 0.15},
        {"gyujto_nev", "megnevezés", 0.25},
        {"kategoria_nev", "kategória", 0.15},
        {"minkeszlet", "min.készlet", 0.15, Qt::AlignRight, "### ### ##0.00"},
        {"db", "készlet", 0.15, Qt::AlignRight, "### ### ##0.00"},
        {"ar", "besz.ár", 0.15, Qt::AlignRight, "### ### ##0"},
    };
    return columns;
}

// Key field of the rows, used by chosenId and by positioning.
const QString kId = QStringLiteral("gyujto");

}  // namespace

Tfrm_TorzsGyujto::Tfrm_TorzsGyujto(int position, bool selecting, QWidget* parent)
    : ListWindow(QStringLiteral("frm_TorzsGyujto"), QStringLiteral("grdGyujto"), parent),
      m_selecting(selecting)
{
    setWindowTitle(QStringLiteral("Gyűjtők"));
    addCommand("aUj", QStringLiteral("Új gyűjtő"), Qt::Key_Insert, [this] {
        newRow();
    })->setToolTip(QStringLiteral("Új sor"));
    addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { editRow(); });
    addCommand("aTorol", QStringLiteral("Törlés"), Qt::CTRL | Qt::Key_Delete, [this] {
        deleteRow();
    })->setToolTip(QStringLiteral("Sor törlése"));
    addCommand("aKeres", QStringLiteral("Kereső"), Qt::CTRL | Qt::Key_F, [this] { searchEdit()->setFocus(); });
    addCommand("aKeszletModosit", QStringLiteral("Készletmód."), Qt::CTRL | Qt::Key_M, [this] {
        stockCount();
    })->setToolTip(QStringLiteral("Klt.módosít"));
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), Qt::CTRL | Qt::Key_P, [this] { PrintStockList(this); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] { ExportGyujtoTable(this); });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), QStringLiteral("Gyűjtők"), QString(), QString(), this); });
    addAcceptCommands(selecting, action(QStringLiteral("aSzerkeszt")));
    PassCommandKeys(addSearch(QStringLiteral("edKeres")));
    setSearchSelectsOnEntry(true);
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Gyűjtők"));
    // The rows start ordered by code, the same field the SQL is built with.
    useRows(GyujtoColumns(), {RawMaterialListSql(QStringLiteral("gyujto_kod")), {}, {}, QStringLiteral("gyujto_kod")});
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 110, 480);
    reopen();
    positionOn(position);
}

// An empty value, for example with no row chosen, gives -1.
int Tfrm_TorzsGyujto::chosenId() const
{
    return FieldInt(chosenValue(kId), -1);
}

double Tfrm_TorzsGyujto::chosenPrice() const
{
    return FieldFloat(chosenValue(QStringLiteral("ar")));
}

// Returns what PositionOnId reports, so callers can tell whether the id was found among the rows.
bool Tfrm_TorzsGyujto::positionOn(int gyujto)
{
    return PositionOnId(*this, kId, gyujto);
}

// Goes to the first row whose current sort field starts with the typed text. Sorted by code,
// typing "AB" lands on the first code beginning with "AB".
void Tfrm_TorzsGyujto::searchFor(const QString& text)
{
    PositionOnPrefix(*this, sortField(), text);
}

// The id is taken before the reorder and sought afterwards, so the cursor stays on the same raw
// material rather than on the same row number.
void Tfrm_TorzsGyujto::sortBy(int column)
{
    if (column < 0 || size_t(column) >= columns().size())
        return;
    if (!RawMaterialSortable(columns()[size_t(column)].fieldName())) {
        ShowError(StockText::CannotSort, this);
        return;
    }
    const int id = chosenId();
    ListWindow::sortBy(column);
    positionOn(id);
}

// Only an administrator may add. The editor starts from NewGyujto() and assigns the id when it
// stores, and that id is used to find the new row after reopening.
void Tfrm_TorzsGyujto::newRow()
{
    if (!CheckAdministrator(this))
        return;
    Tfrm_TorzsGyujto_Szerkeszt editor(NewGyujto(), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    positionOn(editor.record().gyujto);
}

// Does nothing without a current row. The record is read again from the database, so the editor
// starts from the stored values rather than from the grid. A failed read or a missing record stops
// before the editor opens.
void Tfrm_TorzsGyujto::editRow()
{
    if (currentRow() < 0 || !CheckAdministrator(this))
        return;
    const int id = chosenId();
    std::optional<GyujtoRecord> record;
    if (!Guarded(this, [&] { record = ReadGyujto(id); }) || !record)
        return;
    Tfrm_TorzsGyujto_Szerkeszt editor(*record, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    positionOn(id);
}

// After deleting, the old row number is clamped to the new last row. Deleting row 4 of 5 leaves
// rows 0–3, so the cursor goes to row 3; with no rows left the clamp gives -1.
void Tfrm_TorzsGyujto::deleteRow()
{
    if (!ConfirmDeleteRow(*this))
        return;
    const int id = chosenId();
    const int row = currentRow();
    Guarded(this, [&] { DeleteGyujto(id); });
    reopen();
    setCurrentRow(qMin(row, rows()->rowCount() - 1));
}

// The stock count can change the "készlet" column, so the list is reopened and the previous raw
// material is sought again afterwards.
void Tfrm_TorzsGyujto::stockCount()
{
    if (!CheckAdministrator(this))
        return;
    const int id = chosenId();
    RunStockCount(this);
    reopen();
    positionOn(id);
}

int ChooseGyujtoWithPrice(int position, double* price, QWidget* parent)
{
    // With a responder active no window is shown. The price is read from the stored record, 0 when
    // none is found, and is left untouched when no id was accepted.
    if (DialogResponder::current()) {
        DialogAnswer answer;
        AskResponder({QStringLiteral("frm_TorzsGyujto"), QStringLiteral("Gyűjtők"), QString(), {}, position}, &answer);
        const int id = answer.accepted ? FieldInt(answer.value, -1) : -1;
        if (price && id >= 0) {
            const std::optional<GyujtoRecord> record = ReadGyujto(id);
            *price = record ? record->ar : 0;
        }
        return id;
    }
    // Without a responder the window runs in selection mode, and closing it without accepting
    // gives -1 with the price untouched.
    Tfrm_TorzsGyujto window(position, true, parent);
    if (window.exec() != QDialog::Accepted)
        return -1;
    if (price)
        *price = window.chosenPrice();
    return window.chosenId();
}

// Same choice without the price.
int ChooseGyujto(int position, QWidget* parent)
{
    return ChooseGyujtoWithPrice(position, nullptr, parent);
}

// Maintenance mode with no starting position.
void BrowseGyujtok(QWidget* parent)
{
    Tfrm_TorzsGyujto window(-1, false, parent);
    window.exec();
}
