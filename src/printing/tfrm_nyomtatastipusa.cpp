/*
 * Builds the dialog that chooses between preview, print and CSV export, with three radio buttons
 * and an icon that follows the choice. Each button's id in the group, its place in m_buttons and
 * its index in ChoiceIcon's arrays are all the same number, 0 to 2. A toggle that turns a button
 * on redraws the picture, and selectedIndex reads the choice back by scanning the buttons.
 */
#include "printing/tfrm_nyomtatastipusa.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The index is used directly on both three-entry arrays, so it must be 0..2.
QIcon ChoiceIcon(int index, const QStyle* style)
{
    // Theme icons where the desktop has them; the style's own otherwise.
    static const char* const themed[] = {"document-print-preview", "document-print", "x-office-spreadsheet"};
    static const QStyle::StandardPixmap fallback[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DriveFDIcon,
                                                      QStyle::SP_DialogSaveButton};
    // fromTheme returns a null icon when the desktop theme lacks the name.
    const QIcon icon = QIcon::fromTheme(QLatin1String(themed[index]));
    return icon.isNull() ? style->standardIcon(fallback[index]) : icon;
}
}  // namespace

Tfrm_NyomtatasTipusa::Tfrm_NyomtatasTipusa(QWidget* parent)
    : MorzsaDialog(QStringLiteral("frm_NyomtatasTipusa"), Placement::Pos, EnterKey::Ok, parent)
{
    setWindowTitle(QStringLiteral("Nyomtatás típusa"));
    auto* group = new QGroupBox(QStringLiteral("Nyomtatás típusa"), this);
    group->setObjectName(QStringLiteral("rgTipus"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("Nyomtatási kép"), QStringLiteral("Nyomtatás"), QStringLiteral("Excelbe (CSV)")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], group);
        groupLayout->addWidget(button);
        // The id equals the list position, so the id from idToggled, the icon index and
        // selectedIndex agree.
        buttons->addButton(button, i);
        m_buttons.append(button);
    }
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgTipus"));
    m_picture->setFixedSize(56, 56);
    m_picture->setAlignment(Qt::AlignCenter);
    // Only the toggle that turns a button on is used; the previous button's toggle off is ignored,
    // so the picture is drawn once per change.
    connect(buttons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            showPicture(id);
    });

    auto* row = new QHBoxLayout;
    row->addWidget(group, 1);
    row->addWidget(m_picture, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(createOkCancel());
    group->setMinimumWidth(AverageCharWidth(font()) * 24);
    // Starts on the preview. The picture is drawn here explicitly, so it shows even without a
    // toggle signal.
    setSelectedIndex(0);
}

int Tfrm_NyomtatasTipusa::selectedIndex() const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    // -1 only when no button is checked.
    return -1;
}

void Tfrm_NyomtatasTipusa::setSelectedIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        m_buttons[index]->setFocus();
        showPicture(index);
    }
}

void Tfrm_NyomtatasTipusa::showPicture(int index)
{
    m_picture->setPixmap(ChoiceIcon(index, style()).pixmap(48, 48));
    // The "choice" property records which index the picture shows.
    m_picture->setProperty("choice", index);
}
