/*
 * Binds the courier menu actions to their windows and reports. Each handler looks up desk->owner()
 * when it runs, not when it is registered.
 */
#include "couriers/courier_window_commands.h"

#include "couriers/courier_print_window.h"
#include "couriers/tfrm_futarforg.h"
#include "couriers/tfrm_futarok.h"
#include "couriers/tfrm_futarszamol.h"
#include "foundation/core/clock.h"
#include "foundation/ui/command_registry.h"
#include "foundation/ui/input_dialogs.h"

void RegisterCourierCommands(CommandRegistry& registry)
{
    // The desk pointer is captured rather than the owner, so each call sees the owner current at
    // that time. The desk must therefore outlive the registered commands.
    CommandDesk* desk = &registry.desk();
    registry.add(QStringLiteral("aFutar"), [desk] { ShowCourierRegister(desk->owner()); });
    registry.add(QStringLiteral("aFutarSzamol"), [desk] { ShowSettlements(desk->owner()); });
    registry.add(QStringLiteral("aFutarForgBong"), [desk] {
        // The period dialog opens on today to today, and cancelling it opens no window.
        QDate d1 = Clock::Today();
        QDate d2 = d1;
        if (InputPeriod(&d1, &d2, QString(), desk->owner()))
            ShowCourierTurnover(d1, d2, desk->owner());
    });
    registry.add(QStringLiteral("aNyomFutarSzerint"), [desk] { PrintFutarForg(desk->owner()); });
    registry.add(QStringLiteral("aNyomFutarSzerintOssz"), [desk] { PrintFutarOssz(desk->owner()); });
    registry.add(QStringLiteral("aNyomRendelFutar"), [desk] { PrintFutarReszletes(desk->owner()); });
}
