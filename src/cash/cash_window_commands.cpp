/*
 * Registers the two cash commands on the main window's command registry.
 */
#include "cash/cash_window_commands.h"

#include "cash/tfrm_kassza.h"
#include "cash/tfrm_kasszatipusok.h"
#include "foundation/core/clock.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/input_dialogs.h"

void RegisterCashCommands(CommandRegistry& registry)
{
    CommandDesk* desk = &registry.desk();
    registry.add(QStringLiteral("aKassza"), [desk] {
        // The period starts as today to today; cancelling the period dialog opens nothing.
        QDate d1 = Clock::Today();
        QDate d2 = d1;
        if (InputPeriod(&d1, &d2, QString(), desk->owner()))
            ShowCashBook(d1, d2, desk->owner());
    });
    registry.add(QStringLiteral("aKasszaTip"), [desk] { ShowCashTypes(-1, false, QString(), desk->owner()); });
}
