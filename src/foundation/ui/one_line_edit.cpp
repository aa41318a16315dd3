#include "foundation/ui/one_line_edit.h"

#include <QLineEdit>

#include "foundation/core/helpers.h"

QValidator::State OneLineValidator::validate(QString& input, int& pos) const
{
    // The edit takes the text as changed here before it reports any change.
    const QString line = SingleLine(input);
    if (line != input) {
        pos = int(SingleLine(input.left(pos)).size());
        input = line;
    }
    return Acceptable;
}

void KeepOnOneLine(QLineEdit* edit)
{
    edit->setValidator(new OneLineValidator(edit));
}
