#pragma once
#include "foundation/ui/list_window.h"

// "Alapanyagok számított fogyása (még le nem zárt)": the consumption of the dispatched
// orders since the last close, with "Zárás" and, when the Sarok folder is set, "Küldés...".
class Tfrm_AlapanyagFogy : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_AlapanyagFogy(QWidget* parent = nullptr);

protected:
    void openRows() override;

private:
    void closePeriod();
    void send();
};

void ShowConsumption(QWidget* parent = nullptr);
