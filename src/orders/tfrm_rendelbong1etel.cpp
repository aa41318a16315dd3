/*
 * Implements the single-item order browser, whose model is restricted to one item and one period.
 * F3 changes the period and F4 the item; each change clears the search, reads the rows again and
 * updates the matching title label. The period label's text is also what the printout carries.
 */
#include "orders/tfrm_rendelbong1etel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include "foundation/core/helpers.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/tfrm_cikkszamvalaszt.h"

void ShowSingleItemBrowser(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to,
                           QWidget* parent)
{
    // Falls back to the active window when no parent is given. The window is destroyed when exec
    // returns.
    Tfrm_RendelBong1Etel window(parent ? parent : QApplication::activeWindow());
    window.open(itemCode, itemName, from, to);
    window.exec();
}

Tfrm_RendelBong1Etel::Tfrm_RendelBong1Etel(QWidget* parent)
    : OrderBrowserWindow(QStringLiteral("frm_RendelBong1Etel"), BrowserKind::SingleItem, parent)
{
    setWindowTitle(QStringLiteral("Egy étel rendelés böngésző"));
    addCommand("aIdoszak", QStringLiteral("Időszak megadás"), QKeySequence(Qt::Key_F3), [this] { choosePeriod(); });
    addCommand("aEtel", QStringLiteral("Étel megadása"), QKeySequence(Qt::Key_F4), [this] { chooseItem(); });
    addCommand("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { print(); });
    addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape), [this] { reject(); });

    m_itemLabel = addTitleLabel(QStringLiteral("lblEtel"), QStringLiteral("Étel:"));
    m_periodLabel = addTitleLabel(QStringLiteral("lblIdoszak"), QString(), false);
    addSearch(QStringLiteral("edKeres"));
    // Date and serial number are what the list is read by.
    HighlightSortColumns(grid(), {0, 1});
}

bool Tfrm_RendelBong1Etel::open(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to)
{
    // The item and the period are both stored before reopen, so the first read uses them. The
    // labels are set whatever the read's result.
    model()->setItem(itemCode, itemName);
    model()->setPeriod(from, to);
    const bool ok = reopen();
    m_itemLabel->setText(itemName);
    // The dates alone at first; "Időszak: " only comes with a period the user chose.
    m_periodLabel->setText(PeriodText(from, to));
    return ok;
}

QString Tfrm_RendelBong1Etel::itemLabel() const
{
    return m_itemLabel->text();
}

QString Tfrm_RendelBong1Etel::periodLabel() const
{
    return m_periodLabel->text();
}

void Tfrm_RendelBong1Etel::choosePeriod()
{
    // The period dialog starts from the model's current period, unlike the order browser, which
    // proposes the last month.
    QDate from = model()->from();
    QDate to = model()->to();
    if (!InputPeriod(&from, &to, QString(), this))
        return;
    model()->setPeriod(from, to);
    clearSearch();
    reopen();
    // After a chosen period, the label takes the model's caption instead of the bare dates that
    // open set.
    m_periodLabel->setText(model()->periodCaption());
}

void Tfrm_RendelBong1Etel::chooseItem()
{
    ItemRecord item;
    bool picked = false;
    // The picker opens on the current item code. A failed or cancelled pick returns with the item,
    // the search and the rows unchanged.
    if (!Guarded(this, [&] { picked = PickItem(model()->itemCode(), &item, this); }) || !picked)
        return;
    // The model gets both the code, which filters the rows, and the name, which the label shows.
    model()->setItem(item.cikkszam, item.cikkszam_nev);
    clearSearch();
    reopen();
    m_itemLabel->setText(item.cikkszam_nev);
}
