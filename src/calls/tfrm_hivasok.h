#pragma once
#include "foundation/ui/window_base.h"

class CallLog;
class QTableView;

// The calls of this run, "Hívások": the newest on top. "Átvesz" (Enter, double click)
// takes the chosen call: its number goes into the customer search.
class Tfrm_Hivasok : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Hivasok(CallLog* log, QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    // The chosen call's row after "Átvesz", else -1.
    int chosenRow() const { return m_chosen; }

protected:
    void okClicked() override;

private:
    QTableView* m_grid;
    int m_chosen = -1;
};
