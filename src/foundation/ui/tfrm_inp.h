#pragma once
#include "foundation/ui/window_base.h"

class QLabel;
class QLineEdit;

// Number dialog: only digits, the decimal comma and the minus sign can be typed; OK takes
// the text only when it is a number written with the decimal comma.
class Tfrm_Inp : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Inp(const QString& title, const QString& prompt, double value, QWidget* parent = nullptr);

    double value() const { return m_value; }
    QLineEdit* edit() const { return m_edit; }

    // Shortest decimal form with the locale's decimal separator: 2 -> "2", 2.5 -> "2,5".
    static QString NumberText(double value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void okClicked() override;

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
    double m_value;
};
