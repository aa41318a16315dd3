/*
 * Binds the administration command names to their actions. Each lambda keeps the registry's desk
 * pointer, so the desk must outlive the commands. Settings reapply customer visibility only when
 * EditSettings returns true. Backups archive either the open database or a folder chosen from the
 * database list.
 */
#include "admin/admin_window_commands.h"

#include "admin/backup_window.h"
#include "admin/price_import_window.h"
#include "admin/tfrm_beallit.h"
#include "admin/tfrm_felhasznalok.h"
#include "admin/tfrm_sql.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/database_list.h"

void RegisterAdminCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    registry.add(QStringLiteral("aFelhasznalo"), [desk] { ShowUsers(desk->owner()); });
    registry.add(QStringLiteral("aBeallit"), [desk] {
        if (EditSettings(desk->owner()))
            desk->applyCustomerVisibility();
    });
    registry.add(QStringLiteral("aSQL"), [desk] { ShowSqlConsole(desk->owner()); });
    registry.add(QStringLiteral("aMentes"), [desk] { ArchiveOpenDatabase(*desk); });
    registry.add(QStringLiteral("aArImp"), [desk] { ImportPriceList(desk->owner()); });
    registry.add(QStringLiteral("aRegiTorol"), [desk] { PurgeOldDataCommand(*desk); });
    // The database list with its "Bizt.mentés".
    registry.add(QStringLiteral("aAdatbazis"), [desk] {
        // The list's backup button calls back with the chosen folder and its own window, so that
        // folder is archived rather than the open database.
        EditDatabaseList(desk->owner(),
                         [desk](const QString& folder, QWidget* window) { ArchiveListedDatabase(folder, *desk, window); });
    });
}
