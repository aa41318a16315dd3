#pragma once
#include "foundation/ui/list_window.h"

class QLabel;

// "Futárok elszámolása": today's settlements, settling a courier ("Elszámoltatás"), the
// slip of the current row ("Forgalom") and the exports.
class Tfrm_FutarSzamol : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_FutarSzamol(QWidget* parent = nullptr);

    void settle();
    void printCurrent();

protected:
    void openRows() override;

private:
    bool m_settling = false;
};

void ShowSettlements(QWidget* parent = nullptr);
