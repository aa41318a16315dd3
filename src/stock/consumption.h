#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/report/report_definition.h"

class Query;
class MemoryReportSource;
class ReportSource;

// Consumption computed from the dispatched orders, its close and its send to the sibling
// program Sarok, the stock count, and the consumption and cost reports. No widgets;
// statements run on the helpers' connection (HelperConnection()) and SqlError reaches the
// caller unless a function says otherwise.

namespace ConsumptionText {
inline const QString Heading = QStringLiteral("Alapanyagok számított fogyása (még le nem zárt)");
inline const QString AskClose = QStringLiteral("Valóban zárod az időszakot?");
inline const QString AskApplyCount = QStringLiteral("A frissítés nem visszavonható. Folytassam?");
}  // namespace ConsumptionText

// ---- the consumption browser -----------------------------------------------------------

// New orders have no `kuldve` yet: they become "N" when the browser opens.
void PrepareConsumption();
// Per raw material (gyujto_kod, gyujto_nev, mennyiseg: line quantity times recipe
// quantity, summed), ordered by code and name, for every raw material tracked or not,
// deleted or not, over the dispatched, not cancelled orders:
//   - not closed yet (the browser and the send);
//   - dated in the period (the report), closed or not.
// The sums are made here rather than by a GROUP BY over the text codes, which the engine
// orders by the Hungarian collation row by row: over a million order lines that takes
// seconds, this a fraction of one. Lines are matched to items by code without regard to
// case, as the engine's join of the codes does.
std::shared_ptr<MemoryReportSource> UnclosedConsumption();
std::shared_ptr<MemoryReportSource> PeriodConsumption(const QDate& from, const QDate& to);
// "Zárás": every order marked closed, in one transaction.
void CloseConsumption();

// ---- the send to Sarok ------------------------------------------------------------------

// The forms the sibling's folder can take: our own engine's morzsa.db beside its
// `gyujto`, or the old table files (gyujto.DB).
enum class SarokForm { Unusable, Engine, OldTables };
struct SarokFolder {
    SarokForm form = SarokForm::Unusable;
    QString problem;  // why it is unusable
};
// What the setting names: unusable when empty, missing, a file, or a folder without a
// usable gyujto table; the folder of our own database is refused too.
SarokFolder InspectSarokFolder(const QString& folder);
// "Küldés..." is offered when the setting names an existing folder.
bool SarokSendOffered(const QString& folder);

// One raw material's quantity to take off the sibling's stock.
struct SarokQuantity {
    QString gyujto_kod;
    double mennyiseg = 0;
};

struct SendResult {
    bool sent = false;
    int rows = 0;  // raw materials sent
    QString message;  // why nothing was sent
};
// The browser's rows taken off the sibling's stock by code (a code it lacks changes
// nothing), then our orders marked closed. The sibling's change stands or falls as a
// whole, and our orders are marked only after it is committed; our lock is held from the
// reading of the rows to the marking, so no order dispatched meanwhile is marked unsent.
SendResult SendConsumption(const QString& folder);

// ---- the stock count ---------------------------------------------------------------------

// Every raw material, deleted ones too: counted := current stock.
void StartStockCount();
// The grid's rows: gyujto, gyujto_kod, gyujto_nev, mert_nev, db, ujdb, ordered by the
// field (gyujto_kod, gyujto_nev, db or ujdb; the unit's name cannot be sorted by).
QString StockCountSql(const QString& sortField);
bool StockCountSortable(const QString& field);
// The counted quantity of one raw material; NULL leaves its stock as it is. A negative
// or huge value is refused (the message comes back).
QString SetCountedStock(int gyujto, const QVariant& ujdb);
// "Készletfrissítés": db := ujdb wherever a count is given, in one transaction.
void ApplyStockCount();
// The difference list for the receipt printer over StockCountSql() rows in their order.
QStringList ComposeStockCountText(const Query& rows);

// ---- reports ------------------------------------------------------------------------------

ReportDefinition TqrAlapanyagFogy(std::shared_ptr<const ReportSource> rows, const QDate& from, const QDate& to);

// Cost and margin of every item.
QString CostReportSql();
// |(cost - price) / price| x 100; 0 when the price is 0; an empty cost counts as 0.
double Haszon(const QVariant& bekerules, const QVariant& ar);
ReportDefinition TqrBekerules(std::shared_ptr<const ReportSource> rows);
