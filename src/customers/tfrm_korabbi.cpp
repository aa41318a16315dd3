/*
 * Shows one customer's earlier orders in a modal list window, and prints them. ShowCustomerHistory
 * creates the window, and open() stores the customer id and calls reopen(). The override
 * openRows() then loads the history into m_history and turns it into the grid's rows. Printing
 * builds the rows again from that same m_history, so the listing matches what is shown without
 * reading the database again.
 */
#include "customers/tfrm_korabbi.h"

#include <QApplication>
#include <QPainter>

#include "customers/customer_history_print.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/widget_helpers.h"
#include "printing/print_text_window.h"

namespace {

// The picture of the title bar: a small receipt.
QPixmap ReceiptPicture()
{
    // A 24×24 transparent canvas with a white rectangle and three grey lines as text rows.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(5, 2, 14, 20);
    for (int y : {7, 11, 15})
        p.drawLine(8, y, 16, y);
    return pixmap;
}

}  // namespace

bool PrintCustomerHistoryText(const QString& name, const ReportSource& rows, QWidget* parent)
{
    // Profile 1 is the print profile used for this listing.
    return PrintTextLines(1, ComposeCustomerHistoryText(name, rows), parent);
}

void ShowCustomerHistory(int ugyfel, const QString& name, QWidget* parent)
{
    // Without a parent, the active window is used so the modal window still has an owner.
    Tfrm_Korabbi window(parent ? parent : QApplication::activeWindow());
    // A failed load has already shown its message; the window is then not shown.
    if (!window.open(ugyfel, name))
        return;
    window.exec();
}

Tfrm_Korabbi::Tfrm_Korabbi(QWidget* parent) : ListWindow(QStringLiteral("frm_Korabbi"), QStringLiteral("grdKorabbi"), parent)
{
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
    addTitlePicture(ReceiptPicture());
    addTitleLabel(QStringLiteral("lblKorabbi"), QStringLiteral("Korábbi rendelések"));
    static const std::vector<ListColumn> columns = {
        {"datum", "Dátum", 0.15},
        {"cikkszam_nev", "Tétel", 0.30},
        {"db", "Mennyiség", 0.15, Qt::AlignRight},
        {"ar", "Ár", 0.15, Qt::AlignRight, "0"},
        {"extra", "Extra", 0.25},
    };
    useRows(columns);
    // Date and item are the columns the list is read by.
    HighlightSortColumns(grid(), {0, 1});
    // Width of about 110 average characters and a fixed height of 420 pixels.
    resize(AverageCharWidth(font()) * 110, 420);
}

bool Tfrm_Korabbi::open(int ugyfel, const QString& name)
{
    setWindowTitle(name + " rendelései");
    // Must be set before reopen(), since openRows reads it.
    m_ugyfel = ugyfel;
    return reopen();
}

void Tfrm_Korabbi::openRows()
{
    m_history = LoadCustomerHistory(m_ugyfel);
    rows()->setRows(CustomerHistoryRows(m_history));
}

void Tfrm_Korabbi::print()
{
    // Errors while printing are handled by Guarded with this window as the owner, so the window
    // stays open.
    Guarded(this, [this] { PrintCustomerHistoryText(printName(), *CustomerHistoryRows(m_history), this); });
}
