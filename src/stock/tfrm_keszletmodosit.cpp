/*
 * Shows the stock count as an editable grid. Each row is a raw material with its current stock and
 * a counted column. Typing into the counted column stores the count at once through
 * SetCountedStock, and the model keeps the typed value until the rows are read again. The
 * constructor runs StartStockCount before the first read. Rows come from StockCountSql, ordered by
 * the chosen sort field. "Készletfrissítés" runs ApplyStockCount after a confirmation and then
 * rereads. Printing runs the window's SQL again through a separate query.
 */
#include "stock/tfrm_keszletmodosit.h"

#include <QAbstractTableModel>
#include <QTableView>

#include "exports/grid_export_window.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/print_text_window.h"
#include "stock/consumption.h"
#include "stock/stock_common.h"
#include "stock/stock_window.h"

namespace {

// Built once as a function-local static. Its order fixes the column indexes, so kCountColumn has
// to stay equal to the position of "ujdb".
const std::vector<ListColumn>& CountColumns()
{
    static const std::vector<ListColumn> columns = {
        {"gyujto_kod", "kód", 0.20},
        {"gyujto_nev", "megnevezés", 0.40},
        {"mert_nev", "m.e.", 0.10},
        {"db", "jelenlegi készlet", 0.15, Qt::AlignRight, "### ### ##0.0"},
        {"ujdb", "új készlet", 0.15, Qt::AlignRight, "### ### ##0.0"},
    };
    return columns;
}

// Index of "ujdb" in CountColumns(). The model uses it to decide which cell is editable and which
// value it overrides, and the constructor puts the cursor there.
constexpr int kCountColumn = 4;

}  // namespace

// The rows with the "új készlet" column editable: a typed count is stored at once.
class CountedStockModel : public ListRowsModel {
public:
    using ListRowsModel::ListRowsModel;
    // Parent for the error messages and for Guarded in setData. The window sets it right after
    // creating the model; before that it is null.
    QWidget* owner = nullptr;

    // Adds ItemIsEditable only on the count column; every other cell keeps the base model's flags.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = ListRowsModel::flags(index);
        if (index.column() == kCountColumn)
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // A count stored in this session overrides the value read from the query. A null QVariant
        // stands for an emptied cell and displays as empty text, not as 0.0.
        if (index.column() == kCountColumn && m_changed.contains(index.row())) {
            const QVariant v = m_changed.value(index.row());
            if (role == Qt::EditRole)
                return v;
            if (role == Qt::DisplayRole)
                return v.isNull() ? QString() : FormatFloat(QStringLiteral("### ### ##0.0"), v.toDouble());
        }
        return ListRowsModel::data(index, role);
    }
    // Accepts only edit-role changes of the count column. The text is trimmed and a comma becomes
    // a decimal point, so "12,5" parses as 12.5. Empty text stores a null count. An unparsable
    // number, a failure reported by Guarded, or a non-empty refusal text returns false, so the
    // view keeps the previous value. The value is kept and dataChanged emitted only after the
    // store succeeded.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || index.column() != kCountColumn)
            return false;
        QString text = value.toString().trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        QVariant counted;
        if (!text.isEmpty()) {
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok) {
                ShowError(QStringLiteral("Nem megfelelő érték."), owner);
                return false;
            }
            counted = number;
        }
        // The row's key is read from the query row by field name, although "gyujto" is not one of
        // the visible columns.
        const int gyujto = FieldInt(ListRowsModel::value(index.row(), QStringLiteral("gyujto")));
        QString refusal;
        if (!Guarded(owner, [&] { refusal = SetCountedStock(gyujto, counted); }))
            return false;
        if (!refusal.isEmpty()) {
            ShowError(refusal, owner);
            return false;
        }
        m_changed.insert(index.row(), counted);
        emit dataChanged(index, index);
        return true;
    }
    // Must run before the rows are read again. The kept counts are keyed by row number, and after
    // a re-sort or reread those numbers would point at other raw materials.
    void forget() { m_changed.clear(); }

private:
    // Row number to stored count. It is only meaningful for the rows currently loaded.
    QHash<int, QVariant> m_changed;
};

// The model is created and given its owner before useModel. The SQL is set before the first
// reopen. StartStockCount runs before reopen, so the first read already sees what it stored.
Tfrm_KeszletModosit::Tfrm_KeszletModosit(QWidget* parent)
    : ListWindow(QStringLiteral("frm_KeszletModosit"), QStringLiteral("grdKeszlet"), parent)
{
    setWindowTitle(QStringLiteral("Készletek közvetlen módosítása"));
    addCommand("aFrissit", QStringLiteral("Készletfrissítés"), Qt::Key_F5, [this] {
        apply();
    })->setToolTip(QStringLiteral("Frissítés végrehajtása"));
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), Qt::CTRL | Qt::Key_P, [this] { print(); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] { ExportGyujtoTable(this); });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), QStringLiteral("Készletmódosítás"), QString(), QString(), this); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Készletek módosítása"));
    m_model = new CountedStockModel(CountColumns(), this);
    m_model->owner = this;
    useModel(m_model, CountColumns());
    HighlightSortColumn(grid(), 0);
    // Any key press starts editing, so typing a number over the current count cell replaces it.
    // SelectItems lets a single cell be current instead of a whole row.
    grid()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    grid()->setSelectionBehavior(QAbstractItemView::SelectItems);
    setWidthReserve(40);
    resize(AverageCharWidth(font()) * 100, 480);
    setSql(StockCountSql(QStringLiteral("gyujto_kod")));
    // A failure here is handled by Guarded, and the window still goes on to read and show the
    // rows.
    Guarded(this, [] { StartStockCount(); });
    reopen();
    // Starts on the first row's count cell, so the user can type a count without moving the cursor
    // first.
    grid()->setCurrentIndex(m_model->index(0, kCountColumn));
}

// Clears the kept counts first, so after the read every count shown comes from the query rather
// than from an earlier row with the same number.
void Tfrm_KeszletModosit::openRows()
{
    m_model->forget();
    m_model->open(sql());
}

// An out-of-range column is ignored. A field StockCountSortable rejects gives a message and keeps
// the current order. Otherwise the SQL is rebuilt ordered by that field, the rows are reread and
// the header highlight moves.
void Tfrm_KeszletModosit::sortBy(int column)
{
    if (column < 0 || size_t(column) >= columns().size())
        return;
    const QString field = columns()[size_t(column)].fieldName();
    if (!StockCountSortable(field)) {
        ShowError(StockText::CannotSort, this);
        return;
    }
    setSql(StockCountSql(field));
    reopen();
    HighlightSortColumn(grid(), column);
}

// Declining the question changes nothing. The row number is remembered rather than the raw
// material, so after rereading the cursor returns to the same position in the list.
void Tfrm_KeszletModosit::apply()
{
    if (!AskYesNo(ConsumptionText::AskApplyCount, StockText::Confirm, this))
        return;
    const int row = currentRow();
    Guarded(this, [] { ApplyStockCount(); });
    reopen();
    setCurrentRow(row);
}

void Tfrm_KeszletModosit::print()
{
    // Nothing is printed while the model has not run a query yet.
    if (!m_model->query())
        return;
    // The printout reads the counts as stored now, typed ones included.
    Guarded(this, [this] {
        // A separate query runs the window's current SQL, so the printout follows the current sort
        // order and the counts as they are stored now.
        Query rows(HelperConnection());
        rows.setSql(sql());
        rows.open();
        PrintTextLines(1, ComposeStockCountText(rows), this);
    });
}

// Runs modally and returns only after the window is closed.
void RunStockCount(QWidget* parent)
{
    Tfrm_KeszletModosit window(parent);
    window.exec();
}
