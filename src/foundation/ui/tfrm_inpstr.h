#pragma once
#include "foundation/ui/window_base.h"

class QLabel;
class QLineEdit;

// Text dialog; with a mask character every typed character shows as that character.
class Tfrm_InpStr : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_InpStr(const QString& title, const QString& prompt, const QString& text, QChar mask = QChar(),
                QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};
