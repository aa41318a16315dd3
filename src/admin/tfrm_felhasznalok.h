#pragma once
#include <vector>

#include "admin/users.h"
#include "foundation/ui/list_window.h"

// The users window "Felhasználók adatai": the rows of pwd ordered by name, with the
// editor for a new or the current user and deletion. Changes take effect at the next login.
class Tfrm_Felhasznalok : public ListWindow {
    Q_OBJECT
public:
    explicit Tfrm_Felhasznalok(QWidget* parent = nullptr);

    QString statusText() const { return positionText(); }

    void newUser();
    void editUser();
    void deleteUser();

protected:
    void openRows() override;
    void fitColumns() override;

private:
    std::vector<PwdUser> m_users;

    void reload(const QString& current);
    int rightsWidth() const;  // the three right columns and the frame: 271 as designed
    int rightWidth(int column) const;  // as designed, or as its title where that is wider
};

// Opens the users window modally.
void ShowUsers(QWidget* parent = nullptr);
