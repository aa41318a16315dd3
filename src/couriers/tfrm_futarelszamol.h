#pragma once
#include "couriers/courier_settlement.h"
#include "foundation/ui/window_base.h"

class QLineEdit;

// The settlement editor "Futár elszámolás": the courier, the day and the unsettled orders
// read-only; the pay, the meal vouchers and leadando editable. Leaving any editable field
// computes leadando afresh. OK settles the courier once; a failure is shown and nothing
// is written.
class Tfrm_FutarElszamol : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_FutarElszamol(SettlementDraft& draft, QWidget* parent = nullptr);
    const SettlementOutcome& outcome() const { return m_outcome; }

protected:
    void okClicked() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettlementDraft& m_draft;
    SettlementOutcome m_outcome;
    bool m_busy = false;
    bool m_leadandoTyped = false;  // typed since the last computation
    QLineEdit* m_napidij;
    QLineEdit* m_cimpenz;
    QLineEdit* m_kiszallas;
    QLineEdit* m_jegy;
    QLineEdit* m_leadando;

    void recompute();
};
