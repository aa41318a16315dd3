/*
 * Dialog that offers one choice from a list. A captioned group gets one radio button per item,
 * separated by equal stretches, and selectedIndex() and selectedText() report the checked one.
 * SplitItems turns a comma-separated string into such a list.
 */
#include "foundation/ui/tfrm_radio.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Height of the option group as designed; short lists get a group 32 pixels lower.
constexpr int kGroupHeight = 150;
constexpr int kShortListReduction = 32;
constexpr int kMaxPieces = 20;
}  // namespace

Tfrm_Radio::Tfrm_Radio(int start, const QStringList& items, const QString& caption, QWidget* parent)
    : MorzsaDialog("frm_Radio", Placement::Pos, EnterKey::Ok, parent)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(caption, this);
    m_group->setObjectName("rgValaszt");
    auto* groupLayout = new QVBoxLayout(m_group);
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            groupLayout->addStretch(1);
        auto* button = new QRadioButton(items[i], m_group);
        groupLayout->addWidget(button);
        m_buttons.append(button);
    }
    // Three items or fewer give a minimum height of 150 - 32 = 118 pixels.
    m_group->setMinimumHeight(items.size() <= 3 ? kGroupHeight - kShortListReduction : kGroupHeight);
    m_group->setMinimumWidth(AverageCharWidth(font()) * 30);
    layout->addWidget(m_group);
    layout->addLayout(createOkCancel());
    // An out-of-range start leaves every button unchecked, so selectedIndex() is -1 until the user
    // picks one.
    if (start >= 0 && start < m_buttons.size()) {
        m_buttons[start]->setChecked(true);
        m_buttons[start]->setFocus();
    }
}

QStringList Tfrm_Radio::SplitItems(const QString& commaItems)
{
    QStringList items;
    const QStringList pieces = commaItems.split(',');
    // The limit counts pieces before empty ones are dropped: "a,,b" gives two items from three
    // pieces.
    for (int i = 0; i < pieces.size() && i < kMaxPieces; ++i) {
        if (!pieces[i].isEmpty())
            items.append(pieces[i]);
    }
    return items;
}

int Tfrm_Radio::selectedIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->isChecked())
            return i;
    }
    return -1;
}

QString Tfrm_Radio::selectedText() const
{
    const int index = selectedIndex();
    return index >= 0 ? m_buttons[index]->text() : QString();
}
