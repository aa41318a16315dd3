/*
 * Shows the price-list window: a sortable, searchable, optionally type-filtered grid of items,
 * with a panel below listing the current item's recipe lines and their count and computed cost.
 * Moving the current row triggers refreshRecipe, which reopens the recipe model and re-queries the
 * totals. Commands that change rows (new, edit, delete, sort, filter) reopen the list and then put
 * the current row back by item code through positionOn. A cell hook on the item model draws the
 * two yes/no columns as icons and greys inactive items.
 */
#include "stock/tfrm_cikkszam.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "exports/grid_data.h"
#include "exports/grid_export_window.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/list_search.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/print_text_window.h"
#include "stock/price_list.h"
#include "stock/stock_common.h"
#include "stock/stock_window.h"
#include "stock/tfrm_cikkszamszerkeszt.h"
#include "stock/tfrm_torzsgyujto.h"

namespace {

// Column order matters: indices 4 and 5 must stay vankedv and aktiv to match kVankedvColumn and
// kAktivColumn. Their tiny weights are replaced by the fixed kFlagWidth in fitColumns.
const std::vector<ListColumn>& ItemColumns()
{
    static const std::vector<ListColumn> columns = {
        {"cikkszam", "kód", 0.20},          {"cikkszam_nev", "megnevezés", 0.40}, {"tipus", "típus", 0.20},
        {"ar", "ár", 0.20, Qt::AlignRight}, {"vankedv", "van kedv?", 0.0001},     {"aktiv", "rendelhető?", 0.0001},
    };
    return columns;
}

const std::vector<ListColumn>& RecipeColumns()
{
    static const std::vector<ListColumn> columns = {
        {"gyujto_kod", "kód", 0.25},
        {"gyujto_nev", "alapanyag", 0.50},
        {"db", "mennyiség", 0.25, Qt::AlignRight, "### ### ##0.00"},
    };
    return columns;
}

constexpr int kFlagWidth = 80;
constexpr int kVankedvColumn = 4;
constexpr int kAktivColumn = 5;

}  // namespace

Tfrm_cikkszam::Tfrm_cikkszam(QWidget* parent)
    : ListWindow(QStringLiteral("frm_cikkszam"), QStringLiteral("grdCikkszam"), parent)
{
    setWindowTitle(QStringLiteral("Árlista"));
    addCommand("aUj", QStringLiteral("Új tétel"), Qt::Key_Insert, [this] { newItem(); });
    QAction* edit = addCommand("aSzerkeszt", QStringLiteral("Szerkeszt"), Qt::Key_F2, [this] { editItem(); });
    addCommand("aTorol", QStringLiteral("Töröl"), Qt::CTRL | Qt::Key_Delete, [this] { deleteItem(); });
    // The command's own handler does nothing; the work happens in toggleFilter through the toggled
    // signal of this checkable action.
    m_filter = addCommand("aSzur", QStringLiteral("Típus szűrés"), Qt::CTRL | Qt::Key_S, [] {});
    m_filter->setToolTip(QStringLiteral("Szűrés kijelöléssel"));
    m_filter->setCheckable(true);
    connect(m_filter, &QAction::toggled, this, &Tfrm_cikkszam::toggleFilter);
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), Qt::CTRL | Qt::Key_P, [this] { print(); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), Qt::CTRL | Qt::Key_E, [this] {
        Guarded(this, [this] {
            Query table(HelperConnection());
            table.setSql(QStringLiteral("SELECT * FROM cikkszam;"));
            table.open();
            DelimitedExport(GridData::FromQuery(table), QStringLiteral("cikkszam"), this);
        });
    });
    addCommand("aHtml", QStringLiteral("Html export"), Qt::CTRL | Qt::Key_H,
               [this] { HtmlExport(grid(), QStringLiteral("Árlista"), QString(), QString(), this); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    setEnterCommand(edit);
    PassCommandKeys(addSearch(QStringLiteral("edKeres")));
    setSearchSelectsOnEntry(true);
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Árlista"));
    m_sort = addStatusPanel(QStringLiteral("lblSorrend"));

    // The list starts sorted by cikkszam and unfiltered, matching the initial "Sorrend: Azonosító"
    // text and m_filtered being false.
    ListRowsModel* items =
        useRows(ItemColumns(), {PriceListSql(QStringLiteral("cikkszam"), false), {}, {}, QStringLiteral("cikkszam")});
    const QIcon yes = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon no = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // For the flag columns the hook swaps the text for an apply or cancel icon. For every other
    // column of an inactive item it returns a light grey background; an empty QVariant leaves the
    // role to the model.
    items->setCellHook([this, items, yes, no](int row, int column, int role) -> QVariant {
        if (column == kVankedvColumn || column == kAktivColumn) {
            const bool on = IsYes(items->value(row, columns()[size_t(column)].fieldName()));
            if (role == Qt::DecorationRole)
                return on ? yes : no;
            if (role == Qt::DisplayRole)
                return QString();
        }
        // The column of the current sort field is skipped so it keeps the colour
        // ListWindow::sortBy paints on it.
        if (role == Qt::BackgroundRole && column != GridColumnOf(columns(), sortField()) &&
            !IsYes(items->value(row, QStringLiteral("aktiv"))))
            return QColor(243, 243, 243);
        return {};
    });
    setWidthReserve(184);

    // The recipe of the current item.
    auto* panel = new QGroupBox(QStringLiteral("Receptúra"), this);
    panel->setObjectName(QStringLiteral("gbReceptura"));
    auto* recipeBar = new QToolBar(panel);
    recipeBar->setObjectName(QStringLiteral("tbReceptura"));
    recipeBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The recipe commands are window actions, so their Ctrl shortcuts are kept apart from the item
    // commands' Insert and Ctrl+Delete.
    QAction* add = AddWindowAction(this, QStringLiteral("aUj2"), QStringLiteral("Új alapanyag"), Qt::CTRL | Qt::Key_Insert);
    QAction* remove =
        AddWindowAction(this, QStringLiteral("aTorol2"), QStringLiteral("Töröl"), Qt::CTRL | Qt::SHIFT | Qt::Key_Delete);
    connect(add, &QAction::triggered, this, &Tfrm_cikkszam::addRecipeLine);
    connect(remove, &QAction::triggered, this, &Tfrm_cikkszam::removeRecipeLine);
    recipeBar->addAction(add);
    recipeBar->addAction(remove);
    m_recipe = new ListRowsModel(RecipeColumns(), this);
    m_recipeGrid = MakeListGrid(QStringLiteral("grdRecept"), m_recipe, panel);
    m_recipeGrid->addAction(add);
    m_recipeGrid->addAction(remove);
    // The filter lets keys typed in the recipe grid reach the search edit.
    m_recipeGrid->installEventFilter(this);
    auto* totals = new QFormLayout;
    m_count = new QLabel(panel);
    m_count->setObjectName(QStringLiteral("lblTetel"));
    m_cost = new QLabel(panel);
    m_cost->setObjectName(QStringLiteral("lblBekerules"));
    totals->addRow(QStringLiteral("tételek száma"), m_count);
    totals->addRow(QStringLiteral("számított bekerülés"), m_cost);
    auto* body = new QHBoxLayout;
    body->addWidget(m_recipeGrid, 1);
    body->addLayout(totals);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(recipeBar);
    panelLayout->addLayout(body);
    // This assumes the window's layout is a QVBoxLayout. The panel goes before its last item, so
    // that item stays at the bottom.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->insertWidget(box->count() - 1, panel);
    panel->setMaximumHeight(220);

    // Each change of the current item reloads the recipe panel.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refreshRecipe(); });
    resize(AverageCharWidth(font()) * 110, 620);
    m_sort->setText(QStringLiteral("Sorrend: Azonosító"));
    // The recipe is refreshed once by hand here, because the first row set by reopen may come
    // before this connection fires.
    reopen();
    refreshRecipe();
}

QString Tfrm_cikkszam::currentCode() const
{
    return FieldText(chosenValue(QStringLiteral("cikkszam")));
}

int Tfrm_cikkszam::currentCikkazon() const
{
    return FieldInt(chosenValue(QStringLiteral("cikkazon")));
}

QString Tfrm_cikkszam::sortText() const
{
    return m_sort->text();
}

QString Tfrm_cikkszam::recipeCountText() const
{
    return m_count->text();
}

QString Tfrm_cikkszam::recipeCostText() const
{
    return m_cost->text();
}

// Linear scan for the first row with an exact code match. It returns false and leaves the current
// row unchanged when none matches, for example after the item was filtered out.
bool Tfrm_cikkszam::positionOn(const QString& cikkszam)
{
    for (int r = 0; r < rows()->rowCount(); ++r)
        if (FieldText(rows()->value(r, QStringLiteral("cikkszam"))) == cikkszam) {
            setCurrentRow(r);
            return true;
        }
    return false;
}

// The ptipus parameter is bound only while filtering. The unfiltered SQL from PriceListSql(…,
// false) is then expected not to use it.
void Tfrm_cikkszam::openRows()
{
    QVariantMap values;
    if (m_filtered)
        values.insert(QStringLiteral("ptipus"), m_type);
    rows()->open(sql(), values);
}

// The search jumps to the first row whose sort-field value starts with the text. A negative
// result, meaning no match, leaves the position alone.
void Tfrm_cikkszam::searchFor(const QString& text)
{
    if (!rows()->query())
        return;
    const int row = LocatePrefix(*rows()->query(), sortField(), text);
    if (row >= 0)
        setCurrentRow(row);
}

// Out-of-range columns are ignored. The current code is captured before reopen rebuilds the rows,
// so the same item is current again afterwards.
void Tfrm_cikkszam::sortBy(int column)
{
    if (column < 0 || size_t(column) >= columns().size())
        return;
    const QString code = currentCode();
    ListWindow::sortBy(column);  // sets the sort field and paints the column
    setSql(PriceListSql(sortField(), m_filtered));
    reopen();
    positionOn(code);
    m_sort->setText(QStringLiteral("Sorrend: ") + columns()[size_t(column)].titleText());
    // Focus and selection go back to the search edit, so the next typing searches in the new
    // order.
    searchEdit()->setFocus();
    searchEdit()->selectAll();
}

// The recipe grid is sized from its own width with 44 pixels held back. The null check covers
// calls made before the constructor has created it.
void Tfrm_cikkszam::fitColumns()
{
    ListWindow::fitColumns();
    grid()->setColumnWidth(kVankedvColumn, kFlagWidth);
    grid()->setColumnWidth(kAktivColumn, kFlagWidth);
    if (m_recipeGrid) {
        const std::vector<int> widths = GridColumnWidths(RecipeColumns(), m_recipeGrid->width(), 44);
        for (size_t c = 0; c < widths.size(); ++c)
            m_recipeGrid->setColumnWidth(int(c), widths[c]);
    }
}

bool Tfrm_cikkszam::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the recipe grid are handled here. Everything else, including a key
    // ListSearchKey declines, goes to ListWindow.
    if (watched == m_recipeGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (ListSearchKey(watched, key, searchEdit(), grid()))
            return true;
    }
    return ListWindow::eventFilter(watched, event);
}

// The item id is read before Guarded so the same value drives both queries. The totals row gives
// the line count in column 0 and the cost in column 1.
void Tfrm_cikkszam::refreshRecipe()
{
    const int cikkazon = currentCikkazon();
    Guarded(this, [&] {
        m_recipe->open(RecipeLinesSql(), {{QStringLiteral("pcikkazon"), cikkazon}});
        Query totals(HelperConnection());
        totals.setSql(RecipeTotalsSql());
        totals.bind(QStringLiteral("pcikkazon"), cikkazon);
        totals.open();
        // An empty totals result shows a count of "0". A null cost shows an empty label rather
        // than 0.
        m_count->setText(totals.first() ? FieldText(totals.value(0)) : QStringLiteral("0"));
        const QVariant cost = totals.first() ? totals.value(1) : QVariant();
        m_cost->setText(cost.isNull() ? QString() : FormatFloat(QStringLiteral("### ### ##0"), FieldFloat(cost)));
    });
    // The first recipe line is selected after every reload, so removeRecipeLine has a row to act
    // on.
    if (m_recipe->rowCount() > 0)
        m_recipeGrid->setCurrentIndex(m_recipe->index(0, 0));
    fitColumns();
}

// The editor stores the item itself. Here the list is only reopened and positioned on the code the
// editor saved, which may differ from what was typed before trimming.
void Tfrm_cikkszam::newItem()
{
    Tfrm_CikkszamSzerkeszt editor(PriceItem(), true, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    positionOn(editor.item().cikkszam);
}

void Tfrm_cikkszam::editItem()
{
    if (currentRow() < 0)
        return;
    std::optional<PriceItem> item;
    // Guarded returns false when the read throws, and an empty optional means the code no longer
    // exists. Both leave the window as it was.
    if (!Guarded(this, [&] { item = ReadPriceItem(currentCode()); }) || !item)
        return;
    Tfrm_CikkszamSzerkeszt editor(*item, false, this);
    if (editor.exec() != QDialog::Accepted)
        return;
    reopen();
    positionOn(editor.item().cikkszam);
}

void Tfrm_cikkszam::deleteItem()
{
    if (currentRow() < 0)
        return;
    if (!AskYesNo(StockText::AskDeleteRow, StockText::Confirm, this))
        return;
    // The row index is taken before deletion. Deleting the last of 5 rows (row 4) leaves 4 rows,
    // and qMin gives row 3. Deleting the only row gives -1.
    const int row = currentRow();
    Guarded(this, [this] { DeletePriceItem(currentCode()); });
    reopen();
    setCurrentRow(qMin(row, rows()->rowCount() - 1));
}

void Tfrm_cikkszam::toggleFilter(bool on)
{
    if (on) {
        // The filter value comes from the current row, so with no row the check is undone. The
        // blocker stops the unchecking from re-entering this method with on false.
        if (currentRow() < 0) {
            const QSignalBlocker block(m_filter);
            m_filter->setChecked(false);
            return;
        }
        m_type = FieldText(chosenValue(QStringLiteral("tipus")));
        setWindowTitle(QStringLiteral("tipus = ") + m_type);
    } else {
        m_type.clear();
        setWindowTitle(PriceListText::Title);
    }
    // m_filtered must be set before PriceListSql is rebuilt, and m_type before reopen, because
    // openRows binds m_type.
    m_filtered = on;
    const QString code = currentCode();
    setSql(PriceListSql(sortField(), m_filtered));
    reopen();
    positionOn(code);
}

void Tfrm_cikkszam::print()
{
    if (!rows()->query())
        return;
    // The text is composed from the open query in its current order and filter. The first row is
    // made current again afterwards.
    PrintTextLines(1, ComposePriceListText(*rows()->query()), this);
    setCurrentRow(0);
}

void Tfrm_cikkszam::addRecipeLine()
{
    if (currentRow() < 0)
        return;
    const int cikkazon = currentCikkazon();
    // A negative result means nothing was chosen. Cancelling the quantity prompt also adds
    // nothing.
    const int gyujto = ChooseGyujto(-1, this);
    if (gyujto < 0)
        return;
    double quantity = 0;
    if (!InputNumber(QStringLiteral("Mennyiség megadás"), QStringLiteral("Add meg a mennyiséget"), &quantity, this))
        return;
    // The item id was captured before the chooser and prompt dialogs, so the line goes to the item
    // that was current when the command began.
    Guarded(this, [&] { AddRecipeLine(cikkazon, gyujto, quantity); });
    refreshRecipe();
}

void Tfrm_cikkszam::removeRecipeLine()
{
    // The key pair comes from the recipe row, not from the current item. Without a recipe row both
    // parts are 0.
    const int row = CurrentRow(m_recipeGrid);
    const int cikkazon = row >= 0 ? FieldInt(m_recipe->value(row, QStringLiteral("cikkazon"))) : 0;
    const int gyujto = row >= 0 ? FieldInt(m_recipe->value(row, QStringLiteral("gyujto"))) : 0;
    if (AskYesNo(StockText::AskDeleteRow, StockText::Confirm, this))
        Guarded(this, [&] { RemoveRecipeLine(cikkazon, gyujto); });
    // The panel is refreshed whether or not the deletion was confirmed.
    refreshRecipe();
}

// Runs the window modally; it is destroyed when exec returns.
void ShowPriceList(QWidget* parent)
{
    Tfrm_cikkszam window(parent);
    window.exec();
}
