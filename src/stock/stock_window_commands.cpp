/*
 * Binds the stock command names to the functions that open their windows or print their reports.
 * Each lambda captures the desk by reference and asks it for its owner when the command runs, not
 * at registration, so the window or report dialog opens over whatever owner the desk has at that
 * moment; the desk must therefore outlive the registered commands.
 */
#include "stock/stock_window_commands.h"

#include "foundation/ui/command_registry.h"
#include "stock/stock_reports_window.h"
#include "stock/tfrm_alapanyagfogy.h"
#include "stock/tfrm_bevet.h"
#include "stock/tfrm_cikkszam.h"
#include "stock/tfrm_torzsgyujto.h"
#include "stock/tfrm_torzskategoria.h"
#include "stock/tfrm_torzsme.h"

void RegisterStockCommands(CommandRegistry& registry)
{
    CommandDesk& desk = registry.desk();
    registry.add(QStringLiteral("aEtelek"), [&desk] { ShowPriceList(desk.owner()); });
    registry.add(QStringLiteral("aGyujto"), [&desk] { BrowseGyujtok(desk.owner()); });
    registry.add(QStringLiteral("aKategoria"), [&desk] { BrowseKategoriak(desk.owner()); });
    registry.add(QStringLiteral("aMert"), [&desk] { BrowseMertek(desk.owner()); });
    registry.add(QStringLiteral("aBevetelez"), [&desk] { ShowStockDocuments(desk.owner()); });
    registry.add(QStringLiteral("aKeszlet"), [&desk] { PrintStockList(desk.owner()); });
    registry.add(QStringLiteral("aAlapanyagFogyBong"), [&desk] { ShowConsumption(desk.owner()); });
    registry.add(QStringLiteral("aFogyas"), [&desk] { PrintConsumptionReport(desk.owner()); });
    registry.add(QStringLiteral("aBekerules"), [&desk] { PrintCostReport(desk.owner()); });
}
