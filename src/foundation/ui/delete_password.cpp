#include "foundation/ui/delete_password.h"

#include "foundation/ui/guarded.h"
#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"

namespace {
// The settings row holds the password; the first row in key order is the one in force.
void StoreDeletePasswordHash(const QString& hash)
{
    const int row = QueryInt(QStringLiteral("SELECT MIN(beallit) FROM beallit;"), -1);
    if (row < 0)
        return;
    Query q;
    q.setSql(QStringLiteral("UPDATE beallit SET toroljelszo = :jelszo WHERE beallit = :sor"));
    q.bind(QStringLiteral("jelszo"), hash);
    q.bind(QStringLiteral("sor"), row);
    q.exec();
}
}  // namespace

bool AskDeletePassword(QWidget* parent)
{
    if (Beall.toroljelszo.isEmpty())
        return true;
    QString typed;
    if (!InputString(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg a jelszót"), &typed, QLatin1Char('*'),
                     parent))
        return false;
    bool upgrade = false;
    if (!CheckPassword(Beall.toroljelszo, typed, &upgrade)) {
        ShowError(QStringLiteral("Nem megfelelő jelszó"), parent);
        return false;
    }
    if (upgrade) {
        const QString hash = HashPassword(typed);
        // A failed upgrade leaves the plain value; the step itself may still go on.
        if (Guarded(parent, [&] { StoreDeletePasswordHash(hash); }))
            Beall.toroljelszo = hash;
    }
    return true;
}
