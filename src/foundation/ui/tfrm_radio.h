#pragma once
#include <QList>
#include <QStringList>

#include "foundation/ui/window_base.h"

class QGroupBox;
class QRadioButton;

// Choice dialog: one option button per item in a group captioned like the window.
class Tfrm_Radio : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Radio(int start, const QStringList& items, const QString& caption, QWidget* parent = nullptr);

    // Comma-separated items: the first 20 pieces, empty ones left out.
    static QStringList SplitItems(const QString& commaItems);

    int selectedIndex() const;  // -1 when none is selected
    QString selectedText() const;
    QGroupBox* group() const { return m_group; }
    const QList<QRadioButton*>& buttons() const { return m_buttons; }

private:
    QGroupBox* m_group;
    QList<QRadioButton*> m_buttons;
};
