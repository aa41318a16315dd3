#pragma once
#include "couriers/courier_choice.h"
#include "foundation/ui/list_window.h"

class QLabel;

// Asks for a courier ("Futár választás"): the code, empty when cancelled or when there is
// no courier. A test responder is asked first (kind "frm_FutarValaszt", the listed codes
// as items, the chosen code as the answer's value).
QString ChooseCourier(QWidget* parent = nullptr);
// The same with the courier's name.
CourierChoice ChooseCourierWithName(QWidget* parent = nullptr);

// The courier choice window: a search box in the title bar, the couriers, and the
// current row as the result.
class Tfrm_FutarValaszt : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_FutarValaszt(QWidget* parent = nullptr);

    // The current row; empty when the list is empty.
    CourierChoice chosen() const;
    // "Futárok száma: n"
    QString countText() const;

private:
    QLabel* m_count;
};
