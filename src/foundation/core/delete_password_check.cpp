#include "foundation/core/delete_password_check.h"

#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"

bool DeletePasswordSet()
{
    return !Beall.toroljelszo.isEmpty();
}

bool DeletePasswordMatches(const QString& typed, bool* upgrade)
{
    return CheckPassword(Beall.toroljelszo, typed, upgrade);
}

void StoreDeletePasswordHash(const QString& hash)
{
    // The settings row holds the password; the first row in key order is the one in force.
    const int row = QueryInt(QStringLiteral("SELECT MIN(beallit) FROM beallit;"), -1);
    if (row >= 0) {
        Query q;
        q.setSql(QStringLiteral("UPDATE beallit SET toroljelszo = :jelszo WHERE beallit = :sor"));
        q.bind(QStringLiteral("jelszo"), hash);
        q.bind(QStringLiteral("sor"), row);
        q.exec();
    }
    Beall.toroljelszo = hash;
}
