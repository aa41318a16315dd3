/*
 * Dialog that asks for one number. The edit starts with NumberText(value), all selected. An event
 * filter drops typed characters other than digits, ',' and '-', and okClicked parses the text with
 * the default locale. value() keeps the constructor's number until a parse succeeds.
 */
#include "foundation/ui/tfrm_inp.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include "foundation/ui/messages.h"

Tfrm_Inp::Tfrm_Inp(const QString& title, const QString& prompt, double value, QWidget* parent)
    : MorzsaDialog("frm_Inp", Placement::Centered, EnterKey::Ok, parent),
      m_value(value)
{
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName("lblPrompt");
    m_prompt->setTextFormat(Qt::PlainText);
    layout->addWidget(m_prompt);
    m_edit = new QLineEdit(NumberText(value), this);
    m_edit->setObjectName("edtErtek");
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setMinimumWidth(AverageCharWidth(font()) * 30);
    m_edit->installEventFilter(this);
    m_edit->selectAll();
    layout->addWidget(m_edit);
    layout->addLayout(createOkCancel());
    m_edit->setFocus();
}

QString Tfrm_Inp::NumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'f' with FloatingPointShortest prints only as many decimals as the value needs, and never an
    // exponent.
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

bool Tfrm_Inp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace is swallowed with every other character that is not part of a number;
        // Delete and the cursor keys produce no character and still work.
        if (key->key() == Qt::Key_Backspace)
            return true;
        const QString text = key->text();
        // Only single printable characters are judged, so control keys and shortcuts pass.
        if (text.size() == 1 && text[0].isPrint() && !QStringLiteral("0123456789,-").contains(text[0]))
            return true;
    }
    return MorzsaDialog::eventFilter(watched, event);
}

void Tfrm_Inp::okClicked()
{
    bool ok = false;
    const double number = QLocale().toDouble(m_edit->text(), &ok);
    if (!ok) {
        // On failure the dialog stays open, with focus back on the edit.
        ShowError("Nem megfelelő érték.", this);
        m_edit->setFocus();
        return;
    }
    m_value = number;
    accept();
}
