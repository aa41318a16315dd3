#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Query;

// Price-list items as order entry sees them: the exact-code lookup, the statements and the
// positioning rule of the item picker, and what the line editor reads. No widgets here;
// statements run on the helpers' connection (HelperConnection()) and SqlError reaches the
// caller.

// One item of `cikkszam`. A NULL price reads as 0.
struct ItemRecord {
    QString cikkszam;
    QString cikkszam_nev;
    QString tipus;
    int ar = 0;
    bool vankedv = false;  // the customer's discount applies

    bool operator==(const ItemRecord&) const = default;
};

// The item with exactly this code, active or not; nothing when there is none.
std::optional<ItemRecord> LookupItem(const QString& code);
// The same in the form the order commands use: false leaves *item as it was.
bool LookupItem(const QString& code, ItemRecord* item);

// ---- item picker ------------------------------------------------------------------------

// The picker's grid columns, in order: cikkszam, cikkszam_nev, tipus, ar.
const QStringList& ItemPickerColumns();
// The setting "Sorrend" as a sort column: one of the grid's columns, else "cikkszam". The
// value comes from the settings file, so nothing else ever reaches the statement.
QString ItemSortColumn(const QString& setting);

// The picker's statement with no search text: "SELECT" / " cikkszam,cikkszam_nev,tipus,ar,vankedv"
// / "FROM cikkszam" / "WHERE (aktiv='I')" / "ORDER BY <column>;".
QString ItemPickerInitialSql(const QString& sortColumn);
// The statement for a search text: the active items whose code or name contains the text
// in capitals (accented letters too); without a text the same without that condition. The
// text reaches the statement only as the value of the parameter :keres, ItemSearchPattern().
QString ItemPickerSql(const QString& search, const QString& sortColumn);
QString ItemSearchPattern(const QString& search);

// The row to position on after a search: for the price column the row priced exactly
// ParseNumber(text); for a text column the first row whose value starts with the text
// regardless of case. -1 when there is none (the list then stays on its first row).
int LocateItemRow(const Query& rows, const QString& sortColumn, const QString& text);

// The row of the code in the list, -1 when it is not listed.
int ItemRowOfCode(const Query& rows, const QString& code);

// ---- line editor ------------------------------------------------------------------------

// Every extra ever entered for the item, in order (empty ones as an empty item).
QString ItemExtrasSql(const QString& cikkszam);
// The customer's greatest extra for the item in collation order; empty when none.
QString PreviousExtraSql(int ugyfel, const QString& cikkszam);
QString PreviousExtra(int ugyfel, const QString& cikkszam);

// A quantity as typed: an optional sign and digits, and it has to fit the column (a 32-bit
// whole number). Zero and negative numbers are accepted.
std::optional<int> ParseQuantity(const QString& text);

// Longest extra a line can hold (rendeles_sor.extra is CHAR(50)).
inline constexpr int kExtraLength = 50;
