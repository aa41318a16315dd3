/*
 * Dialog that edits one database list entry: a display name and a folder. Both fields share a
 * validator that refuses ';', and a browse button fills the folder from a directory picker.
 * okClicked repeats the ';' check on the folder before accepting, and the caller then reads name()
 * and folder().
 */
#include "foundation/ui/tfrm_adatbazis.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "foundation/ui/messages.h"

Tfrm_Adatbazis::Tfrm_Adatbazis(const QString& name, const QString& folder, QWidget* parent)
    : MorzsaDialog("frm_Adatbazis", Placement::Pos, EnterKey::NextField, parent)
{
    setWindowTitle("Adatbázis");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The list stores "name;folder;", so a ';' in either would split the entry wrongly.
    auto* noSemicolon = new QRegularExpressionValidator(QRegularExpression("[^;]*"), this);

    auto* nameLabel = new QLabel("megjelenített név", this);
    nameLabel->setObjectName("lblNev");
    m_name = new QLineEdit(name, this);
    m_name->setObjectName("edtNev");
    // The name is limited to 50 characters; the folder below is limited to 255.
    m_name->setMaxLength(50);
    m_name->setValidator(noSemicolon);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);

    auto* folderLabel = new QLabel("elérési útvonal", this);
    folderLabel->setObjectName("lblUtvonal");
    m_folder = new QLineEdit(folder, this);
    m_folder->setObjectName("edtUtvonal");
    m_folder->setMaxLength(255);
    m_folder->setValidator(noSemicolon);
    // Widths follow the font's average character width: the folder field fits about 45 characters
    // and the browse button about 5.
    m_folder->setMinimumWidth(AverageCharWidth(font()) * 45);
    m_browse = new QPushButton("...", this);
    m_browse->setObjectName("btnTalloz");
    m_browse->setFixedWidth(AverageCharWidth(font()) * 5);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(m_folder, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    nameLabel->setBuddy(m_name);
    folderLabel->setBuddy(m_folder);

    layout->addLayout(grid);
    layout->addLayout(createOkCancel());

    connect(m_browse, &QPushButton::clicked, this, [this] {
        // The picker opens at the folder already typed. A cancelled picker returns an empty
        // string, which leaves the field unchanged.
        const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_folder->text());
        if (!chosen.isEmpty())
            m_folder->setText(chosen);
    });
    m_name->setFocus();
}

QString Tfrm_Adatbazis::name() const
{
    return m_name->text();
}

QString Tfrm_Adatbazis::folder() const
{
    return m_folder->text();
}

void Tfrm_Adatbazis::okClicked()
{
    // A browsed folder is not checked by the validator.
    if (m_folder->text().contains(';')) {
        ShowError("Az elérési útvonal nem tartalmazhat pontosvesszőt.", this);
        // Focus goes back to the folder field so the user can correct it, and the dialog stays
        // open.
        m_folder->setFocus();
        return;
    }
    accept();
}
