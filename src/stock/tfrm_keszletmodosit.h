#pragma once
#include "foundation/ui/list_window.h"

class CountedStockModel;

// "Készletek közvetlen módosítása": the stock count. Opening copies every stock into the
// counted column; "Készletfrissítés" makes the counts the stock.
class Tfrm_KeszletModosit : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_KeszletModosit(QWidget* parent = nullptr);

protected:
    void sortBy(int column) override;
    void openRows() override;

private:
    CountedStockModel* m_model;

    void apply();
    void print();
};

// Opens the stock count modally.
void RunStockCount(QWidget* parent = nullptr);
