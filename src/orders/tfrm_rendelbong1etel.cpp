#include "orders/tfrm_rendelbong1etel.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

#include "foundation/core/helpers.h"
#include "foundation/engine/sql_error.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"
#include "foundation/ui/widget_helpers.h"
#include "orders/tfrm_cikkszamvalaszt.h"

void ShowSingleItemBrowser(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to,
                           QWidget* parent)
{
    Tfrm_RendelBong1Etel window(parent ? parent : QApplication::activeWindow());
    window.open(itemCode, itemName, from, to);
    window.exec();
}

Tfrm_RendelBong1Etel::Tfrm_RendelBong1Etel(QWidget* parent)
    : OrderBrowserWindow(QStringLiteral("frm_RendelBong1Etel"), BrowserKind::SingleItem, parent)
{
    setWindowTitle(QStringLiteral("Egy étel rendelés böngésző"));

    QAction* aIdoszak = addCommand("aIdoszak", QStringLiteral("Időszak megadás"), QKeySequence(Qt::Key_F3));
    QAction* aEtel = addCommand("aEtel", QStringLiteral("Étel megadása"), QKeySequence(Qt::Key_F4));
    QAction* aNyomtat = addCommand("aNyomtat", QStringLiteral("Nyomtat"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction* aBezar = addCommand("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape));
    connect(aIdoszak, &QAction::triggered, this, &Tfrm_RendelBong1Etel::choosePeriod);
    connect(aEtel, &QAction::triggered, this, &Tfrm_RendelBong1Etel::chooseItem);
    connect(aNyomtat, &QAction::triggered, this, &OrderBrowserWindow::print);
    connect(aBezar, &QAction::triggered, this, &QDialog::reject);

    m_itemLabel = new QLabel(QStringLiteral("Étel:"), m_bar);
    m_itemLabel->setObjectName(QStringLiteral("lblEtel"));
    QFont bold = m_itemLabel->font();
    bold.setBold(true);
    m_itemLabel->setFont(bold);
    m_periodLabel = new QLabel(m_bar);
    m_periodLabel->setObjectName(QStringLiteral("lblIdoszak"));
    m_barLayout->insertWidget(0, m_itemLabel, 1);
    m_barLayout->insertWidget(1, m_periodLabel, 1);

    // Date and serial number are what the list is read by.
    model()->setHighlighted({0, 1}, SortColour());
}

bool Tfrm_RendelBong1Etel::open(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to)
{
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
    QDate from = model()->from();
    QDate to = model()->to();
    if (!InputPeriod(&from, &to, QString(), this))
        return;
    model()->setPeriod(from, to);
    clearSearch();
    reopen();
    m_periodLabel->setText(model()->periodCaption());
}

void Tfrm_RendelBong1Etel::chooseItem()
{
    ItemRecord item;
    bool picked = false;
    try {
        picked = PickItem(model()->itemCode(), &item, this);
    } catch (const SqlError& e) {
        ShowError(e.message(), this);
        return;
    }
    if (!picked)
        return;
    model()->setItem(item.cikkszam, item.cikkszam_nev);
    clearSearch();
    reopen();
    m_itemLabel->setText(item.cikkszam_nev);
}
