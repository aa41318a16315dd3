#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Query;

// The price list ("Árlista") and the recipes of its items. No widgets; statements run on
// the helpers' connection (HelperConnection()) and SqlError reaches the caller unless a
// function says otherwise.

namespace PriceListText {
inline const QString DuplicateCode = QStringLiteral("Ez a termékkód már létezik: ");
inline const QString StoreFailed = QStringLiteral("Hiányos adat megadás: ");
inline const QString PackagingIsItself = QStringLiteral("A göngyöleg nem lehet maga a tétel.");
inline const QString NoPrinting = QStringLiteral("<nincs külön nyomtatás>");
inline const QString Title = QStringLiteral("Rendelhető tételek");
}  // namespace PriceListText

// One row of `cikkszam`.
struct PriceItem {
    QString cikkszam;
    QString cikkszam_nev;
    QString tipus;
    int ar = 0;
    bool vankedv = true;
    bool aktiv = true;
    int nyomtato = -1;  // -1: no kitchen ticket of its own
    QString gongyoleg;  // empty: none (stored as NULL)
    int cikkazon = 0;
};

std::optional<PriceItem> ReadPriceItem(const QString& cikkszam);

// How storing an item ended: empty `message` when it was stored.
struct ItemStoreResult {
    bool stored = false;
    QString message;
};

// A new item: refused with DuplicateCode and the holder's name in quotes when a row with
// a non-empty name has the code; `cikkazon` is the highest plus one, taken inside the
// insert's transaction (1 in an empty table). A failing insert gives StoreFailed and the
// engine's message. *cikkazon gets the id given.
ItemStoreResult InsertPriceItem(const PriceItem& item, int* cikkazon = nullptr);
// An existing item (found by its code before the edit). A new code that collides fails on
// the key with StoreFailed and the engine's message.
ItemStoreResult UpdatePriceItem(const QString& originalCode, const PriceItem& item);
// Deletes the item and its recipe, so a later item that is given its id finds no recipe.
void DeletePriceItem(const QString& cikkszam);

// The list's statement: every item, a WHERE line (none, or the type filter on the bound
// :ptipus), and the order of the sort field's index.
// Sort fields: cikkszam, cikkszam_nev, tipus (then name), ar, vankedv, aktiv.
QString PriceListSql(const QString& sortField, bool typeFilter);
// The status text's column title of a sort field ("Azonosító" for the code).
QString PriceListSortTitle(const QString& sortField);

// ---- recipes ---------------------------------------------------------------------------

// `Qry` and `QryOssz` of the recipe panel, parameter :pcikkazon.
QString RecipeLinesSql();
QString RecipeTotalsSql();
// Adds a raw material to the recipe. A raw material already there violates the key and
// the engine's error comes through; the recipe is unchanged.
void AddRecipeLine(int cikkazon, int gyujto, double db);
void RemoveRecipeLine(int cikkazon, int gyujto);

// ---- the printed price list ------------------------------------------------------------

// The text for the receipt printer over the rows of PriceListSql() in their order.
QStringList ComposePriceListText(const Query& rows);
