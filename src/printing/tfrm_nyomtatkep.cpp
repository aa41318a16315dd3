/*
 * Shows the receipt lines read-only in a QScintilla editor, with line numbers and a guide line at
 * column 40, before they are printed. Nyomtat accepts the dialog and Bezár rejects it, so the
 * caller decides from exec's result whether to print. setPrintEnabled can hide the print button
 * before the dialog is shown; showEvent then puts the focus on Bezár instead.
 */
#include "printing/tfrm_nyomtatkep.h"

#include <Qsci/qsciscintilla.h>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/report/report_definition.h"

Tfrm_NyomtatKep::Tfrm_NyomtatKep(const QStringList& lines, QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_NyomtatKep"), Placement::Bounds, EnterKey::Ok, parent)
{
    setWindowTitle(QStringLiteral("Blokknyomtatás"));
    setSizeGripEnabled(true);
    // Enter goes to the focused "Nyomtat" (the default button), never past a hidden one.
    behaviour()->setOptions(WindowBehaviour::SkyBlueFocus | WindowBehaviour::EscCancels);

    m_text = new QsciScintilla(this);
    m_text->setObjectName(QStringLiteral("edtSzoveg"));
    QFont font(MapFontFamily(QStringLiteral("Courier New")));
    font.setPointSize(10);
    font.setStyleHint(QFont::Monospace);
    m_text->setFont(font);
    m_text->setMarginsFont(font);
    m_text->setMarginType(0, QsciScintilla::NumberMargin);
    m_text->setMarginLineNumbers(0, true);
    // The number margin is as wide as the text "_00", room for numbers up to two digits.
    m_text->setMarginWidth(0, QStringLiteral("_00"));
    // Margin 1, the symbol margin, is hidden.
    m_text->setMarginWidth(1, 0);
    m_text->setSelectionBackgroundColor(QColor(128, 128, 128));
    m_text->setSelectionForegroundColor(Qt::white);
    m_text->setEdgeMode(QsciScintilla::EdgeLine);
    m_text->setEdgeColor(QColor(192, 192, 192));
    // The starting guide column; setEdgeColumn moves it to a printer's own paper width.
    m_text->setEdgeColumn(40);
    m_text->setEolMode(QsciScintilla::EolUnix);
    m_text->setWrapMode(QsciScintilla::WrapNone);
    m_text->setCaretLineVisible(false);
    // A 4-pixel gap between the line numbers and the text.
    m_text->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0UL, 4L);
    // The scroll bar follows the longest line instead of a fixed 2000 pixels.
    m_text->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1UL);
    m_text->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1UL);

    // An entry may hold a line break of its own (a wrapped note).
    QString text = lines.join(QLatin1Char('\n'));
    // CR LF is replaced first: done the other way round, "a\r\nb" would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_text->setText(text);
    m_text->setReadOnly(true);

    m_print = new QPushButton(QStringLiteral("Nyomtat"), this);
    m_print->setObjectName(QStringLiteral("btnNyomtat"));
    m_print->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Bezár"), this);
    m_close->setObjectName(QStringLiteral("btnBezar"));
    connect(m_print, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
    // 64 average characters of the editor's font wide and 560 pixels high.
    resize(AverageCharWidth(font) * 64, 560);
}

void Tfrm_NyomtatKep::setEdgeColumn(int column)
{
    m_text->setEdgeColumn(column);
}

int Tfrm_NyomtatKep::edgeColumn() const
{
    return m_text->edgeColumn();
}

void Tfrm_NyomtatKep::setPrintEnabled(bool on)
{
    // Off, the button is hidden, disabled and no longer the default, so only Bezár or Esc can
    // close the dialog.
    m_print->setVisible(on);
    m_print->setEnabled(on);
    m_print->setDefault(on);
}

void Tfrm_NyomtatKep::showEvent(QShowEvent* event)
{
    MorzsaDialog::showEvent(event);
    // The focus is chosen at show time, so a setPrintEnabled call made before exec decides which
    // button gets it.
    if (m_print->isVisible())
        m_print->setFocus();
    else
        m_close->setFocus();
}
