/*
 * Declares the one-line text prompt dialog, a MorzsaDialog. Its prompt label and line edit are
 * exposed so callers can reach them directly, and text() reads what was entered.
 */
#pragma once
#include "foundation/ui/window_base.h"

class QLabel;
class QLineEdit;

// The one-line prompt behind InputText.
class InputTextDialog : public MorzsaDialog {
    Q_OBJECT
public:
    InputTextDialog(const QString& title, const QString& prompt, const QString& mask, const QString& text,
                    QWidget* parent = nullptr);
    QString text() const;
    QLineEdit* edit() const { return m_edit; }
    QLabel* prompt() const { return m_prompt; }

private:
    QLabel* m_prompt;
    QLineEdit* m_edit;
};
