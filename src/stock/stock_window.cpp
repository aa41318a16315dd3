/*
 * Helpers the stock windows share: an upper-casing line edit, the administrator check, number
 * reading within the stock value limits, standing a list on an id or a name prefix, the delete
 * confirmation, the raw material table export, and a filter that lets Ctrl+Del and Ctrl+Ins reach
 * the window's commands. Typed and prompted numbers both pass StockValueRefusal, and a refused or
 * cancelled value leaves the caller's variable unchanged.
 */
#include "stock/stock_window.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "exports/grid_data.h"
#include "exports/grid_export_window.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/list_rows_model.h"
#include "foundation/ui/list_window.h"
#include "foundation/ui/messages.h"
#include "stock/stock_common.h"

namespace {

class UpperCaseEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The key is handled first and the whole text is upper-cased afterwards; the caret position is
    // saved because setText moves the caret to the end.
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        if (text() != text().toUpper()) {
            const int cursor = cursorPosition();
            setText(text().toUpper());
            setCursorPosition(cursor);
        }
    }
};

}  // namespace

QLineEdit* NewUpperCaseEdit(const QString& text, QWidget* parent)
{
    return new UpperCaseEdit(text, parent);
}

bool CheckAdministrator(QWidget* owner)
{
    if (Beall.sa)
        return true;
    ShowError(StockText::NoRight, owner);
    return false;
}

bool PositionOnId(ListWindow& list, const QString& idField, int id)
{
    // Linear scan over the rows loaded in the model; the first matching row becomes current.
    for (int r = 0; r < list.rows()->rowCount(); ++r)
        if (FieldInt(list.rows()->value(r, idField), -1) == id) {
            list.setCurrentRow(r);
            return true;
        }
    return false;
}

void PositionOnPrefix(ListWindow& list, const QString& field, const QString& text)
{
    // Without a query behind the rows nothing moves, and a negative row from LocatePrefix also
    // keeps the current row.
    if (!list.rows()->query())
        return;
    const int row = LocatePrefix(*list.rows()->query(), field, text);
    if (row >= 0)
        list.setCurrentRow(row);
}

bool ConfirmDeleteRow(ListWindow& list)
{
    // The right is checked only when there is a row, so an empty list gives no error message.
    if (list.currentRow() < 0 || !CheckAdministrator(&list))
        return false;
    return AskYesNo(StockText::AskDeleteRow, StockText::Confirm, &list);
}

void ExportGyujtoTable(QWidget* owner)
{
    Guarded(owner, [owner] {
        Query table(HelperConnection());
        table.setSql(QStringLiteral("SELECT * FROM gyujto;"));
        table.open();
        DelimitedExport(GridData::FromQuery(table), QStringLiteral("gyujto"), owner);
    });
}

bool ReadNumberEdit(const QLineEdit* edit, double* value, QWidget* owner)
{
    QString text = edit->text().trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double number = text.isEmpty() ? 0 : text.toDouble(&ok);
    if (!text.isEmpty() && !ok) {
        ShowError(QStringLiteral("Nem megfelelő érték."), owner);
        return false;
    }
    if (const QString refusal = StockValueRefusal(number); !refusal.isEmpty()) {
        ShowError(refusal, owner);
        return false;
    }
    *value = number;
    return true;
}

QString NumberEditText(double value)
{
    return GeneralNumber(value);
}

bool AskStockValue(const QString& title, const QString& prompt, double* value, QWidget* owner)
{
    // Works on a copy so that a cancelled or refused prompt leaves *value as it was.
    double typed = *value;
    if (!InputNumber(title, prompt, &typed, owner))
        return false;
    if (const QString refusal = StockValueRefusal(typed); !refusal.isEmpty()) {
        ShowError(refusal, owner);
        return false;
    }
    *value = typed;
    return true;
}

namespace {

class CommandKeyPass : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ShortcutOverride is where a line edit claims keys it uses itself; ignoring the event and
        // stopping it here keeps the edit from claiming Ctrl+Del and Ctrl+Ins, so the window's
        // shortcuts fire. Shift may be held with Control, which covers Ctrl+Shift+Del.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
            if ((mods & Qt::ControlModifier) && (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Insert)) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void PassCommandKeys(QLineEdit* edit)
{
    // The filter is parented to the edit and so is deleted with it; a null edit is ignored.
    if (edit)
        edit->installEventFilter(new CommandKeyPass(edit));
}
