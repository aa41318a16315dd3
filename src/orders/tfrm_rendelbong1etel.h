#pragma once
#include <QDate>

#include "orders/tfrm_rendelbong.h"

// Opens the single-item browser on the item and the period, modally.
void ShowSingleItemBrowser(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to,
                           QWidget* parent = nullptr);

// "Egy étel rendelés böngésző": the orders handed to couriers in the period that hold one
// item, with the value of that item's lines.
class Tfrm_RendelBong1Etel : public OrderBrowserWindow {
    Q_OBJECT
public:
    explicit Tfrm_RendelBong1Etel(QWidget* parent = nullptr);

    // Stores the item and the period, builds the condition and reads the rows; false when
    // the statement failed (shown).
    bool open(const QString& itemCode, const QString& itemName, const QDate& from, const QDate& to);

    QString itemLabel() const;
    QString periodLabel() const;

    // "Időszak megadás" and "Étel megadása".
    void choosePeriod();
    void chooseItem();

protected:
    QString periodText() const override { return periodLabel(); }

private:
    QLabel* m_itemLabel;
    QLabel* m_periodLabel;
};
