#pragma once
#include <vector>

#include "admin/users.h"
#include "foundation/ui/window_base.h"

class QAction;
class QLabel;
class QTableView;
class UsersModel;

// The users window "Felhasználók adatai": the rows of pwd ordered by name, with the
// editor for a new or the current user and deletion. Changes take effect at the next login.
class Tfrm_Felhasznalok : public MorzsaDialog {
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalok(QWidget* parent = nullptr);

    QTableView* grid() const { return m_grid; }
    int currentRow() const;
    void setCurrentRow(int row);
    QString statusText() const;

    void newUser();
    void editUser();
    void deleteUser();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UsersModel* m_model;
    QTableView* m_grid;
    QLabel* m_status;

    QAction* makeAction(const char* name, const QString& caption, const QKeySequence& key);
    void reload(const QString& current);
    void updateStatus();
    int rightsWidth() const;  // the three right columns and the frame: 271 as designed
};

// Opens the users window modally.
void ShowUsers(QWidget* parent = nullptr);
