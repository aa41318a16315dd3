/*
 * Gates a destructive step behind the delete password. A matching plain stored password is
 * upgraded to its hash.
 */
#include "foundation/ui/delete_password.h"

#include "foundation/core/delete_password_check.h"
#include "foundation/core/password.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/input_dialogs.h"
#include "foundation/ui/messages.h"

bool AskDeletePassword(QWidget* parent)
{
    if (!DeletePasswordSet())
        return true;
    QString typed;
    if (!InputString(QStringLiteral("Jelszó megadás"), QStringLiteral("Add meg a jelszót"), &typed, QLatin1Char('*'), parent))
        return false;
    bool upgrade = false;
    // DeletePasswordMatches sets upgrade when the typed text matched a stored value that is not
    // yet a hash.
    if (!DeletePasswordMatches(typed, &upgrade)) {
        ShowError(QStringLiteral("Nem megfelelő jelszó"), parent);
        return false;
    }
    // A failed upgrade leaves the plain value; the step itself may still go on.
    if (upgrade) {
        const QString hash = HashPassword(typed);
        // Guarded shows any storage or hashing error in a message; the step is still allowed
        // because true follows.
        Guarded(parent, [&] { StoreDeletePasswordHash(hash); });
    }
    return true;
}
