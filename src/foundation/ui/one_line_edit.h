#pragma once
#include <QValidator>

class QLineEdit;

// Keeps a line edit's text on one line whatever reaches it: typing, a paste, a drop or
// setText. Each line break (CR LF, LF or CR) and each NUL becomes one space (SingleLine),
// so a search box never hands its window text of several lines.
class OneLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Gives the edit a OneLineValidator (in place of any validator it had).
void KeepOnOneLine(QLineEdit* edit);
