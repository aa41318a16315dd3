/*
 * Shows the program's message boxes and its one-line input prompt. Each public function first
 * offers its question to AskResponder; when that answers, no window opens and its answer is used.
 * Otherwise a modal QMessageBox or InputTextDialog opens over the given owner, or over the active
 * window when there is no owner. Texts are shown as plain text and the button captions are set
 * here. Errors and yes/no questions reactivate the window that was active before.
 */
#include "foundation/ui/messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/dialog_responder.h"
#include "foundation/ui/input_text_dialog.h"

namespace {
QWidget* OwnerOrActive(QWidget* owner)
{
    // The active window may itself be null, and then the box opens without a parent.
    return owner ? owner : QApplication::activeWindow();
}

void ShowBox(QMessageBox::Icon icon, const QString& kind, const QString& title, const QString& text, QWidget* owner,
             bool reactivate)
{
    DialogAnswer answer;
    // When the responder answers, no box is shown at all.
    if (AskResponder({kind, title, text, {}, {}}, &answer))
        return;
    // A QPointer reads as null if that window is deleted while the box is open, so it is then
    // skipped.
    QPointer<QWidget> previous = QApplication::activeWindow();
    {
        // The box is destroyed at the end of this block, before the earlier window is activated
        // again.
        QMessageBox box(icon, title, text, QMessageBox::Ok, OwnerOrActive(owner));
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Ok)->setText("OK");
        box.exec();
    }
    // Only ShowError passes reactivate; warnings and info leave activation as the box left it.
    if (reactivate && previous)
        previous->activateWindow();
}
}  // namespace

void ShowError(const QString& text, QWidget* owner)
{
    ShowBox(QMessageBox::Critical, "error", "Hiba", text, owner, true);
}

void ShowWarning(const QString& text, QWidget* owner)
{
    ShowBox(QMessageBox::Warning, "warning", "Figyelmeztetés", text, owner, false);
}

void ShowInfo(const QString& text, QWidget* owner)
{
    ShowBox(QMessageBox::Information, "info", "Üzenet", text, owner, false);
}

bool AskYesNo(const QString& text, const QString& title, QWidget* owner)
{
    DialogAnswer answer;
    if (AskResponder({"yesno", title, text, {}, {}}, &answer))
        return answer.accepted;
    QPointer<QWidget> previous = QApplication::activeWindow();
    bool yes = false;
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, OwnerOrActive(owner));
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText("Igen");
        box.button(QMessageBox::No)->setText("Nem");
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        box.exec();
        // Only the Yes button counts as yes. Esc and closing the box both count as no.
        yes = box.clickedButton() == box.button(QMessageBox::Yes);
    }
    // Unlike ShowBox, a yes/no question always reactivates the earlier window.
    if (previous)
        previous->activateWindow();
    return yes;
}

// ---- InputText --------------------------------------------------------------------------

InputTextDialog::InputTextDialog(const QString& title, const QString& prompt, const QString& mask, const QString& text,
                                 QWidget* parent)
    : MorzsaDialog("InputText", Placement::Centered, EnterKey::Ok, parent)
{
    setWindowTitle(title);
    const int avg = AverageCharWidth(font());

    auto* layout = new QVBoxLayout(this);
    // Client width 45 average characters, edit 41: two on each side.
    layout->setContentsMargins(2 * avg, avg, 2 * avg, avg);
    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName("lblPrompt");
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->setFixedWidth(41 * avg);
    layout->addWidget(m_prompt);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName("edtText");
    // Text is capped at 255 characters.
    m_edit->setMaxLength(255);
    // A mask of exactly "*" makes a password edit; any other non-empty mask is a Qt input mask.
    if (mask == "*")
        SetPasswordMask(m_edit, '*');
    else if (!mask.isEmpty())
        m_edit->setInputMask(mask);
    m_edit->setText(text);
    // The text is set before selectAll, so typing replaces the whole starting text.
    m_edit->selectAll();
    m_edit->setFixedWidth(41 * avg);
    layout->addWidget(m_edit);
    layout->addSpacing(avg);
    layout->addLayout(createOkCancel());
    m_edit->setFocus();
}

QString InputTextDialog::text() const
{
    return m_edit->text();
}

bool InputText(const QString& title, const QString& prompt, const QString& mask, QString* text, QWidget* owner)
{
    DialogAnswer answer;
    if (AskResponder({"inputtext", title, prompt, {}, *text}, &answer)) {
        // An accepted answer without a valid value leaves *text as it was given.
        if (answer.accepted && answer.value.isValid())
            *text = answer.value.toString();
        return answer.accepted;
    }
    InputTextDialog dialog(title, prompt, mask, *text, OwnerOrActive(owner));
    // On cancel, *text is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.text();
    return true;
}
