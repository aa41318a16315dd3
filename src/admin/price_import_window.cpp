/*
 * Asks before overwriting, then reads the sibling's price list and replaces cikkszam in one
 * Guarded step under a wait cursor, and reports the counts when it ran through.
 */
#include "admin/price_import_window.h"

#include <QApplication>
#include <QCursor>

#include "admin/price_import.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/ui/guarded.h"
#include "foundation/ui/messages.h"

void ImportPriceList(QWidget* owner)
{
    if (!AskYesNo(QStringLiteral("Az aktuális árlista felülíródik, folytassam?"), QStringLiteral("Megerősítés"), owner))
        return;
    std::vector<SarokItem> items;
    PriceImportOutcome outcome;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const bool done = Guarded(owner, [&] {
        // Restore lives inside the step, so the cursor comes back whether the step returns or
        // throws, before Guarded shows any error.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        items = ReadSarokPriceList(Beall.SarokAdatbazis);
        // The items are fully read first, so a source that fails throws before any row is deleted.
        outcome = ReplacePriceList(EngineConnection(), items);
    });
    if (done)
        ShowInfo(PriceImportMessage(outcome), owner);
}
