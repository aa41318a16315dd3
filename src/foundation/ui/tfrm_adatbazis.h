/*
 * Declares the dialog that edits one database entry. name() and folder() read the edit fields
 * directly, so they give the current text whether or not OK was pressed.
 */
#pragma once
#include "foundation/ui/window_base.h"

class QLineEdit;
class QPushButton;

// Editor of one database list entry: display name and folder.
class Tfrm_Adatbazis : public MorzsaDialog {
    Q_OBJECT
public:
    Tfrm_Adatbazis(const QString& name, const QString& folder, QWidget* parent = nullptr);

    QString name() const;
    QString folder() const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* folderEdit() const { return m_folder; }

protected:
    void okClicked() override;

private:
    QLineEdit* m_name;
    QLineEdit* m_folder;
    QPushButton* m_browse;
};
