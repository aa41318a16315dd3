/*
 * Reads and writes the pwd table of user names, rights and password hashes, and checks a login
 * against it. CheckLogin verifies the password of the exact-named row through CheckPassword, then
 * copies that row's rights into the shared Beall settings. When CheckPassword asks for an upgrade,
 * CheckLogin rewrites the stored value through SetUserPassword. SetUserPassword and SaveUser store
 * every password through StoredPassword.
 */
#include "admin/users.h"

#include <exception>

#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"

namespace {
// A right is granted only by the text "I"; any other value, empty or null included, reads as not
// granted.
bool Flag(const QVariant& value)
{
    return FieldText(value) == QLatin1String("I");
}

// Only the first kUserTextLength characters are hashed: "abcdefghijkl" is stored as the hash of
// "abcdefghij".
QString StoredPassword(const QString& password)
{
    return HashPassword(password.left(kUserTextLength));
}
}  // namespace

bool CheckLogin(const QString& name, const QString& password)
{
    if (name.isEmpty())
        return false;
    Query q;
    q.setSql(QStringLiteral("SELECT * FROM pwd WHERE felhasznalo = :nev"));
    q.bind(QStringLiteral("nev"), name);
    q.open();
    for (int row = 0; row < q.rowCount(); ++row) {
        // The name compares exactly, whatever collation the engine applies.
        if (FieldText(q.value(row, QStringLiteral("felhasznalo"))) != name)
            continue;
        bool upgrade = false;
        // The first row whose name matches exactly decides: a wrong password returns false at
        // once, and no later row is tried.
        if (!CheckPassword(FieldText(q.value(row, QStringLiteral("jelszo"))), password, &upgrade))
            return false;
        if (upgrade) {
            // Only a nicety: a busy or read-only folder must not refuse a correct login,
            // and the plain value is simply upgraded at a later one.
            try {
                SetUserPassword(name, password);
            } catch (const std::exception&) {
            }
        }
        // Beall is touched only after the password matched, so a failed login leaves it as it was.
        Beall.sa = FieldBool(q.value(row, QStringLiteral("sa")));
        Beall.torzsadat = Flag(q.value(row, QStringLiteral("torzsadat")));
        Beall.nyomtathat = Flag(q.value(row, QStringLiteral("nyomtathat")));
        Beall.forgvisszanez = Flag(q.value(row, QStringLiteral("forgvisszanez")));
        Beall.BelepettNev = name;
        return true;
    }
    return false;
}

bool SetUserPassword(const QString& name, const QString& password)
{
    Query q;
    q.setSql(QStringLiteral("UPDATE pwd SET jelszo = :jelszo WHERE felhasznalo = :nev"));
    q.bind(QStringLiteral("jelszo"), StoredPassword(password));
    q.bind(QStringLiteral("nev"), name);
    q.exec();
    // Zero rows affected means no row carries this exact name.
    return q.numRowsAffected() > 0;
}

std::vector<PwdUser> ReadUsers()
{
    Query q;
    q.setSql(QStringLiteral("SELECT felhasznalo, sa, nyomtathat, torzsadat, forgvisszanez FROM pwd\nORDER BY felhasznalo;"));
    q.open();
    std::vector<PwdUser> users;
    users.reserve(size_t(q.rowCount()));
    for (int row = 0; row < q.rowCount(); ++row) {
        PwdUser u;
        // Values are read by position, so they must follow the column order of the SELECT above.
        u.felhasznalo = FieldText(q.value(row, 0));
        u.sa = FieldBool(q.value(row, 1));
        u.nyomtathat = FieldText(q.value(row, 2));
        u.torzsadat = FieldText(q.value(row, 3));
        u.forgvisszanez = FieldText(q.value(row, 4));
        users.push_back(u);
    }
    return users;
}

bool SaveUser(const QString& oldName, const PwdUser& user, const QString& password)
{
    // The name is cut to kUserTextLength, then must hold a non-blank character: "   " returns
    // false before any statement runs.
    const QString name = user.felhasznalo.left(kUserTextLength);
    if (name.trimmed().isEmpty())
        return false;
    Query q;
    if (oldName.isEmpty()) {
        q.setSql(
            QStringLiteral("INSERT INTO pwd (felhasznalo,jelszo,sa,forgvisszanez,nyomtathat,torzsadat)\n"
                           "VALUES (:nev,:jelszo,:sa,:forgvisszanez,:nyomtathat,:torzsadat);"));
        // An insert always binds a hashed password, whatever password holds.
        q.bind(QStringLiteral("jelszo"), StoredPassword(password));
    } else if (password.isEmpty()) {
        // With an empty password this statement leaves jelszo out, so the stored hash stays.
        q.setSql(
            QStringLiteral("UPDATE pwd SET felhasznalo=:nev,sa=:sa,forgvisszanez=:forgvisszanez,"
                           "nyomtathat=:nyomtathat,torzsadat=:torzsadat WHERE felhasznalo=:regi"));
        q.bind(QStringLiteral("regi"), oldName);
    } else {
        q.setSql(
            QStringLiteral("UPDATE pwd SET felhasznalo=:nev,jelszo=:jelszo,sa=:sa,forgvisszanez=:forgvisszanez,"
                           "nyomtathat=:nyomtathat,torzsadat=:torzsadat WHERE felhasznalo=:regi"));
        q.bind(QStringLiteral("jelszo"), StoredPassword(password));
        q.bind(QStringLiteral("regi"), oldName);
    }
    q.bind(QStringLiteral("nev"), name);
    q.bind(QStringLiteral("sa"), user.sa);
    // An empty forgvisszanez is bound as null rather than as empty text; the other rights go in as
    // given.
    q.bind(QStringLiteral("forgvisszanez"), user.forgvisszanez.isEmpty() ? QVariant() : QVariant(user.forgvisszanez));
    q.bind(QStringLiteral("nyomtathat"), user.nyomtathat);
    q.bind(QStringLiteral("torzsadat"), user.torzsadat);
    q.exec();
    return true;
}

void DeleteUser(const QString& name)
{
    Query q;
    q.setSql(QStringLiteral("DELETE FROM pwd WHERE felhasznalo = :nev"));
    q.bind(QStringLiteral("nev"), name);
    // No row count is checked, so an unknown name simply deletes nothing.
    q.exec();
}
