/*
 * Implements the base that both order browsers share and the period and courier browser built on
 * it. OrderBrowserWindow passes the search text and the sort field to its OrderBrowserModel and
 * calls reopen so the list reads its rows again; its openRows override opens the model.
 * Tfrm_RendelBong adds commands that change the model's period or courier filter, then clear the
 * search where needed, reopen, and update the labels and status panels. The printout takes its
 * heading from periodText, which each subclass supplies from its own period label.
 */
#include "orders/tfrm_rendelbong.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>

#include "couriers/courier_choice.h"
#include "couriers/tfrm_futarvalaszt.h"
#include "exports/grid_export_window.h"
#include "foundation/core/clock.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/order_listings_window.h"

// ---- OrderBrowserWindow -----------------------------------------------------------------

OrderBrowserWindow::OrderBrowserWindow(const QString& name, BrowserKind kind, QWidget* parent)
    : ListWindow(name, QStringLiteral("grdRendel"), parent),
      m_model(new OrderBrowserModel(kind, this))
{
    // The browser kind picks both the column set and the width reserve, so the two browsers share
    // this constructor.
    useModel(m_model, BrowserColumns(kind));
    setWidthReserve(BrowserWidthReserve(kind));
    setSearchSelectsOnEntry(true);
    setFirstFocus(grid());
    resize(AverageCharWidth(font()) * 100, 460);
}

void OrderBrowserWindow::openRows()
{
    m_model->open();
}

void OrderBrowserWindow::clearSearch()
{
    // The blocker keeps the edit's change signals quiet while it is emptied, so clearing does not
    // trigger its own search. The model's search is then reset directly, and the caller's reopen
    // reads the whole list.
    const QSignalBlocker block(searchEdit());
    searchEdit()->clear();
    m_model->setSearch(QString());
}

void OrderBrowserWindow::searchFor(const QString& text)
{
    m_model->setSearch(text);
    reopen();
}

void OrderBrowserWindow::sortBy(int column)
{
    // Out-of-range columns, such as -1 or any index at or past columns().size(), are ignored, and
    // the sort stays as it was.
    if (column < 0 || size_t(column) >= columns().size())
        return;
    // The model sorts by the column's field name. The rows are read again before the highlight
    // moves to the new column.
    m_model->setSortField(columns()[size_t(column)].fieldName());
    reopen();
    HighlightSortColumn(grid(), column);
}

void OrderBrowserWindow::print()
{
    // Passes the model's current query and the subclass's periodText to the listing, so the
    // printout uses the same statement as the grid.
    Guarded(this, [this] { PrintOrderListText(periodText(), m_model->query(), this); });
}

// ---- Tfrm_RendelBong --------------------------------------------------------------------

void ShowOrderBrowser(const QDate& from, const QDate& to, QWidget* parent)
{
    // Without a parent, the active window is used. The window lives on the stack, so it is
    // destroyed when exec returns.
    Tfrm_RendelBong window(parent ? parent : QApplication::activeWindow());
    window.open(from, to);
    window.exec();
}

Tfrm_RendelBong::Tfrm_RendelBong(QWidget* parent)
    : OrderBrowserWindow(QStringLiteral("frm_RendelBong"), BrowserKind::Orders, parent)
{
    setWindowTitle(QStringLiteral("Rendelés böngésző"));
    addCommand("aIdoszak", QStringLiteral("Időszak"), QKeySequence(Qt::Key_F3), [this] { choosePeriod(); });
    // The action is kept so the toggle can set its checked state to match whether a filter is
    // active.
    m_aFutar =
        addCommand("aFutar", QStringLiteral("Futár szűrése"), QKeySequence(Qt::Key_F4), [this] { toggleCourierFilter(); });
    m_aFutar->setCheckable(true);
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    addCommand("aExcelbe", QStringLiteral("Excelbe..."), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportDelimited(); });
    addCommand("aHtml", QStringLiteral("Html export"), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { exportHtml(); });
    addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    m_periodLabel = addTitleLabel(QStringLiteral("lblIdoszak"));
    addSearch(QStringLiteral("edKeres"));
    m_periodPanel = addStatusPanel(QStringLiteral("lblIdoszakPanel"));
    m_courierPanel = addStatusPanel(QStringLiteral("lblFutar"));
    HighlightSortColumn(grid(), 0);
}

bool Tfrm_RendelBong::open(const QDate& from, const QDate& to)
{
    // The period is stored before reopen, so the read uses it. The labels are updated even when
    // the read fails.
    model()->setPeriod(from, to);
    const bool ok = reopen();
    showPeriod();
    return ok;
}

void Tfrm_RendelBong::showPeriod()
{
    m_periodLabel->setText(model()->periodCaption());
    m_periodPanel->setText(model()->periodCaption());
}

QString Tfrm_RendelBong::periodLabel() const
{
    return m_periodLabel->text();
}

// Panel 0 is the list position, 1 the period and 2 the courier; any other index gives an empty
// string.
QString Tfrm_RendelBong::statusPanel(int panel) const
{
    switch (panel) {
    case 0:
        return positionText();
    case 1:
        return m_periodPanel->text();
    case 2:
        return m_courierPanel->text();
    default:
        return QString();
    }
}

void Tfrm_RendelBong::choosePeriod()
{
    // The dialog proposes the period from one month back up to today, not the current period. A
    // cancelled dialog leaves the period and the rows untouched.
    const QDate today = Clock::Today();
    QDate from = today.addMonths(-1);
    QDate to = today;
    if (!InputPeriod(&from, &to, QString(), this))
        return;
    model()->setPeriod(from, to);
    clearSearch();
    reopen();
    showPeriod();
}

void Tfrm_RendelBong::toggleCourierFilter()
{
    // With a filter active, F4 only removes it: the action is unchecked, the panel is cleared and
    // the full period is read again.
    if (!model()->courierFilter().isEmpty()) {
        m_aFutar->setChecked(false);
        model()->setCourierFilter(QString());
        m_courierPanel->clear();
        reopen();
        return;
    }
    // Checked only once a courier has been chosen.
    m_aFutar->setChecked(false);
    // A failed or cancelled choice, or one with an empty courier code, returns with the action
    // unchecked and the filter unchanged.
    CourierChoice courier;
    if (!Guarded(this, [&] { courier = ChooseCourierWithName(this); }) || courier.futar.isEmpty())
        return;
    // The panel shows the courier's name, while the model filters on the courier code.
    m_courierPanel->setText(QStringLiteral("Futár: ") + courier.futar_nev);
    m_aFutar->setChecked(true);
    model()->setCourierFilter(courier.futar);
    reopen();
}

void Tfrm_RendelBong::exportDelimited()
{
    DelimitedExport(grid(), QString(), this);
}

void Tfrm_RendelBong::exportHtml()
{
    HtmlExport(grid(), QStringLiteral("Rendelések"), periodLabel().trimmed(), QString(), this);
}
