/*
 * Registers two administration commands on the registry: the user list, and the settings editor,
 * whose confirmed edit makes the desk reapply customer visibility.
 */
#include "admin/admin_commands.h"

#include "admin/tfrm_beallit.h"
#include "admin/tfrm_felhasznalok.h"
#include "foundation/ui/command_registry.h"

void RegisterAdminCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    registry.add(QStringLiteral("aFelhasznalo"), [desk] { ShowUsers(desk->owner()); });
    registry.add(QStringLiteral("aBeallit"), [desk] {
        if (EditSettings(desk->owner()))
            desk->applyCustomerVisibility();
    });
}
