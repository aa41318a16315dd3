/*
 * Registers the aNyomtato command, which opens the printer profile editor over the command desk's
 * owner.
 */
#include "printing/printing_window_commands.h"

#include "foundation/ui/command_registry.h"
#include "printing/tfrm_nyombeall.h"

void RegisterPrintingCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    registry.add(QStringLiteral("aNyomtato"), [desk] { EditPrinterProfiles(desk->owner()); });
}
