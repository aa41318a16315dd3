/*
 * Dialog that asks for one line of text, optionally masked by SetPasswordMask with the given
 * character. text() reads the edit directly.
 */
#include "foundation/ui/tfrm_inpstr.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Tfrm_InpStr::Tfrm_InpStr(const QString& title, const QString& prompt, const QString& text, QChar mask, QWidget* parent)
    : MorzsaDialog("frm_InpStr", Placement::Pos, EnterKey::Ok, parent)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName("lblPrompt");
    m_prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(m_prompt);
    m_edit = new QLineEdit(text, this);
    m_edit->setObjectName("edtSzoveg");
    // The edit is about 36 average characters wide.
    m_edit->setMinimumWidth(AverageCharWidth(font()) * 36);
    SetPasswordMask(m_edit, mask);
    // The starting text is selected, so typing replaces it.
    m_edit->selectAll();
    layout->addWidget(m_edit);
    layout->addLayout(createOkCancel());
    m_edit->setFocus();
}

QString Tfrm_InpStr::text() const
{
    return m_edit->text();
}
