#pragma once
#include <QString>
#include <vector>

// The users of the data folder (table pwd) and the check of name and password. Passwords
// are kept as Argon2id hashes; a typed password counts with its first 10 characters only
// when it is stored, and is compared exactly.

inline constexpr int kUserTextLength = 10;

struct PwdUser {
    QString felhasznalo;
    bool sa = false;
    QString nyomtathat = QStringLiteral("N");
    QString torzsadat = QStringLiteral("N");
    QString forgvisszanez;
};

// The pwd row whose name equals `name` exactly (case counts) and whose password matches:
// its rights and name are put into force in Beall at once, and a legacy plain password is
// replaced by its hash when the folder takes the write (else it stays plain until a later
// login). False (nothing changed) otherwise.
bool CheckLogin(const QString& name, const QString& password);

// The user's new password: its first 10 characters, hashed. False when no such user.
bool SetUserPassword(const QString& name, const QString& password);

// Every user, ordered by name.
std::vector<PwdUser> ReadUsers();

// Inserts the user (oldName empty) or updates the row named oldName. A non-empty password
// replaces the stored one; an empty one keeps it. False for an empty name; a name that is
// taken fails with SqlError.
bool SaveUser(const QString& oldName, const PwdUser& user, const QString& password);

void DeleteUser(const QString& name);
