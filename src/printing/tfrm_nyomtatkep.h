#pragma once
#include <QStringList>

#include "foundation/ui/window_base.h"

class QPushButton;
class QsciScintilla;

// The preview "Blokknyomtatás" of a text printout: the lines read-only in a fixed font,
// numbered, with a marker at the paper's right edge. "Nyomtat" accepts, "Bezár" (Esc)
// cancels; without a printer profile "Nyomtat" is hidden and the lines can only be read.
class Tfrm_NyomtatKep : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_NyomtatKep(const QStringList& lines, QWidget* parent = nullptr);

    // The edge marker's column (40 until a profile says otherwise).
    void setEdgeColumn(int column);
    int edgeColumn() const;
    void setPrintEnabled(bool on);

    QsciScintilla* textView() const { return m_text; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QsciScintilla* m_text;
    QPushButton* m_print;
    QPushButton* m_close;
};
