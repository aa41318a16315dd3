#pragma once
#include <QList>

#include "foundation/ui/window_base.h"

class QLabel;
class QRadioButton;

// "Nyomtatás típusa": preview, print or export of a report, with a small picture of the
// chosen way beside the choices.
class Tfrm_NyomtatasTipusa : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_NyomtatasTipusa(QWidget* parent = nullptr);

    int selectedIndex() const;
    void setSelectedIndex(int index);
    QLabel* picture() const { return m_picture; }

private:
    QList<QRadioButton*> m_buttons;
    QLabel* m_picture;

    void showPicture(int index);
};
