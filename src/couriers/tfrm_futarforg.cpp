/*
 * Browses the courier settlements dated within a period in the upper grid and, in the lower grid,
 * the delivered orders of the current settlement that are not cancelled. The two grids share a
 * vertical splitter, and the lower pane is kept at half the window height. Moving to another
 * settlement or reopening the upper list reopens the lower one. Clicking a column header rewrites
 * that grid's ORDER BY. F3 asks for a new period and reopens the list.
 */
#include "couriers/tfrm_futarforg.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/widget_helpers.h"

namespace {
// A display mask from the settings, kept for as long as the program runs: the columns
// hold its text by pointer, and every mask ever used stays where it is.
const char* Mask(const QString& mask)
{
    // std::set nodes never move, so each returned pointer stays valid. Inserting a mask that is
    // already stored returns the stored copy, so the set grows only by distinct masks.
    static std::set<QByteArray> masks;
    return masks.insert(mask.toUtf8()).first->constData();
}

std::vector<ListColumn> SettlementColumns()
{
    // The fractions are each column's share of the grid width, and they add up to 1.0, as do the
    // order columns' 0.15 + 0.25 + 0.45 + 0.15.
    const char* ft = Mask(Beall.FormatFt);
    const char* db = Mask(Beall.FormatDb);
    return {
        {"futarszamol", "#", 0.10, Qt::AlignRight, "00000"},
        {"futar_nev", "futár", 0.20},
        {"datum", "dátum", 0.20},
        {"forgalom", "forgalom", 0.10, Qt::AlignRight, ft},
        {"napidij", "napidíj", 0.10, Qt::AlignRight, ft},
        {"cimpenz", "címpénz", 0.10, Qt::AlignRight, ft},
        {"kiszallas", "kiszállás", 0.10, Qt::AlignRight, db},
        {"leadando", "leadandó", 0.10, Qt::AlignRight, ft},
    };
}

std::vector<ListColumn> OrderColumns()
{
    return {
        {"rendeles", "rendelés", 0.15, Qt::AlignRight, "00000"},
        {"dat_kiadva", "kiadva", 0.25},
        {"ugyfel_nev", "ügyfél", 0.45},
        {"ar", "ár", 0.15, Qt::AlignRight, Mask(Beall.FormatFt)},
    };
}

// openRows binds the period bounds, and sortBy replaces the ORDER BY.
const QString kSettlementsSql = QStringLiteral(
    "SELECT futarszamol.*, futar.futar_nev FROM futarszamol INNER JOIN futar ON (futarszamol.futar=futar.futar)\n"
    "WHERE (futarszamol.datum BETWEEN :pd1 AND :pd2)\n"
    "ORDER BY 1;");
const QString kOrdersSql = QStringLiteral(
    "SELECT r.futarszamol, r.rendeles, r.dat_kiadva, u.ugyfel_nev, r.ar FROM rendeles r JOIN ugyfel u ON "
    "(r.ugyfel = u.ugyfel)\n"
    "WHERE (r.storno = 'N') AND (r.kiadva = 'I') AND (r.futarszamol = :pfutarszamol)\n"
    "ORDER BY 1;");

QLabel* BoldLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
}  // namespace

Tfrm_FutarForg::Tfrm_FutarForg(const QDate& d1, const QDate& d2, QWidget* parent)
    : ListWindow(QStringLiteral("frm_FutarForg"), QStringLiteral("grdFutarSzamol"), parent),
      m_d1(d1),
      m_d2(d2)
{
    setWindowTitle(QStringLiteral("Futárok forgalma"));
    addCommand("aIdoszak", QStringLiteral("Időszak"), Qt::Key_F3, [this] { changePeriod(); });
    addCommand("aBezar", QStringLiteral("Bezár"), Qt::Key_Escape, [this] { reject(); });
    addTitleLabel(QStringLiteral("lblCim"), QStringLiteral("Futárok forgalma  "))
        ->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_period = addTitleLabel(QStringLiteral("lblIdoszak"), PeriodText(d1, d2));

    // The lower half: its title and the orders of the current settlement.
    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    lowerLayout->addWidget(BoldLabel(QStringLiteral("lblRendelesek"), QStringLiteral("Rendelések  "), lower));
    m_orders = new ListRowsModel(OrderColumns(), this);
    m_ordersGrid = MakeListGrid(QStringLiteral("grdRendeles"), m_orders, lower);
    HighlightSortColumn(m_ordersGrid, 0);
    connect(m_ordersGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sortOrders(column); });
    lowerLayout->addWidget(m_ordersGrid, 1);
    lower->setMinimumHeight(200);
    m_ordersSql = kOrdersSql;

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    // The base window's grid is taken out of its layout and the splitter is put at the same index,
    // so the grid keeps its place among the other widgets.
    auto* box = static_cast<QVBoxLayout*>(layout());
    const int at = box->indexOf(grid());
    box->removeWidget(grid());
    m_splitter->addWidget(grid());
    m_splitter->addWidget(lower);
    // Neither pane can be collapsed, and the lower one keeps its minimum height of 200.
    m_splitter->setChildrenCollapsible(false);
    box->insertWidget(at, m_splitter, 1);

    useRows(SettlementColumns(), {kSettlementsSql, {}, {}, QStringLiteral("futarszamol")});
    // Both a move of the upper grid's cursor and every reopen of the upper list refresh the
    // orders.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { reopenOrders(); });
    connect(this, &ListWindow::reopened, this, [this] { reopenOrders(); });
    resize(AverageCharWidth(font()) * 110, 560);
    reopen();
}

void Tfrm_FutarForg::openRows()
{
    rows()->open(sql(), {{QStringLiteral("pd1"), m_d1}, {QStringLiteral("pd2"), m_d2}});
}

void Tfrm_FutarForg::reopenOrders()
{
    // With no current row, 0 is bound as the settlement.
    const int futarszamol = currentRow() >= 0 ? FieldInt(chosenValue(QStringLiteral("futarszamol"))) : 0;
    Guarded(this, [&] { m_orders->open(m_ordersSql, {{QStringLiteral("pfutarszamol"), futarszamol}}); });
    // The widths are recomputed from the column fractions against the grid's current width each
    // time the orders are reopened.
    const std::vector<int> widths = GridColumnWidths(m_orders->columns(), m_ordersGrid->width(), 44);
    for (size_t c = 0; c < widths.size(); ++c)
        m_ordersGrid->setColumnWidth(int(c), widths[c]);
    showPosition();
}

void Tfrm_FutarForg::sortBy(int column)
{
    // Header indexes outside the columns are ignored.
    if (column < 0 || size_t(column) >= columns().size())
        return;
    // futarszamol is added as a second key, so sorting by forgalom gives ORDER BY
    // forgalom,futarszamol and equal values keep a fixed order.
    setSql(ReplaceOrderBy(sql(), columns()[size_t(column)].fieldName() + QStringLiteral(",futarszamol")));
    reopen();
    HighlightSortColumn(grid(), column);
}

void Tfrm_FutarForg::sortOrders(int column)
{
    if (column < 0 || size_t(column) >= m_orders->columns().size())
        return;
    // The orders' sort is kept in m_ordersSql, so it survives reopening on another settlement.
    m_ordersSql =
        ReplaceOrderBy(m_ordersSql, m_orders->columns()[size_t(column)].fieldName() + QStringLiteral(",futarszamol"));
    reopenOrders();
    HighlightSortColumn(m_ordersGrid, column);
}

void Tfrm_FutarForg::changePeriod()
{
    // The dialog opens on today, not on the current period.
    QDate d1 = Clock::Today();
    QDate d2 = d1;
    if (!InputPeriod(&d1, &d2, QString(), this))
        return;
    m_d1 = d1;
    m_d2 = d2;
    m_period->setText(PeriodText(d1, d2));
    reopen();
}

void Tfrm_FutarForg::halveSplitter()
{
    const int total = m_splitter->height();
    // The lower pane gets half the window height and the upper pane the rest of the splitter. For
    // example, a 560-high window with a 500-high splitter gives 220 and 280.
    m_splitter->setSizes({total - height() / 2, height() / 2});
}

void Tfrm_FutarForg::resizeEvent(QResizeEvent* event)
{
    ListWindow::resizeEvent(event);
    halveSplitter();
}

void Tfrm_FutarForg::showEvent(QShowEvent* event)
{
    ListWindow::showEvent(event);
    halveSplitter();
    // The orders are reopened on show, because their column widths depend on the grid's width once
    // it is laid out.
    reopenOrders();
}

void ShowCourierTurnover(const QDate& d1, const QDate& d2, QWidget* parent)
{
    // The window is modal and lives on the stack. Without a parent, the active window is used as
    // the parent.
    Tfrm_FutarForg window(d1, d2, parent ? parent : QApplication::activeWindow());
    window.exec();
}
