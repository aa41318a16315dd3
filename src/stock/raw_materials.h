#pragma once
#include <QString>
#include <QVariant>
#include <optional>

#include "foundation/report/report_definition.h"

class ReportSource;

// Raw materials ("Gyűjtők"), their categories and units, and the stock list. No widgets;
// statements run on the helpers' connection (HelperConnection()) and SqlError reaches the
// caller.

// One row of `gyujto` as the editor sees it. The stock `db` is read but never written
// here: only documents, the count and the deduction change it.
struct GyujtoRecord {
    int gyujto = -1;  // -1: not stored yet
    QString gyujto_kod;
    QString gyujto_nev;
    QVariant kategoria;  // NULL: none
    QVariant mert;
    double afakulcs = 20;
    double db = 0;
    bool kelldb = true;
    double ar = 0;
    double minkeszlet = 1;
};

// A new row's values: stock 0, VAT 20, tracked, minimum 1.
GyujtoRecord NewGyujto();
std::optional<GyujtoRecord> ReadGyujto(int gyujto);
// The category's and the unit's name; empty when none or deleted.
QString KategoriaName(const QVariant& kategoria);
QString MertName(const QVariant& mert);

// Stores a new raw material: its id is the highest plus one, taken inside the insert's
// write transaction. Returns the id. The code is stored in capitals.
int InsertGyujto(const GyujtoRecord& record);
// Stores the editor's fields of an existing row (not its stock).
void UpdateGyujto(const GyujtoRecord& record);
// torolve = 'I'.
void DeleteGyujto(int gyujto);

// The list: raw materials not deleted with their category and unit names, ordered by the
// field. `gyujto_kod`, `gyujto_nev`, `minkeszlet`, `db` and `ar` can be sorted by; the
// category (a looked-up name) cannot: RawMaterialSortable says so.
QString RawMaterialListSql(const QString& sortField);
bool RawMaterialSortable(const QString& field);

// ---- categories and units ---------------------------------------------------------------

// The two small code lists share one shape: id and name.
struct CodeList {
    const char* table;  // "kategoria" / "mert"
    const char* nameField;  // "kategoria_nev" / "mert_nev"
    int maxLength;  // CHAR(20)
};
inline constexpr CodeList kKategoria{"kategoria", "kategoria_nev", 20};
inline constexpr CodeList kMert{"mert", "mert_nev", 20};

// Text of a refused store: "Hiányos, vagy hibás adatmegadás" and a line break before the
// cause.
inline const QString kCodeStoreFailed = QStringLiteral("Hiányos, vagy hibás adatmegadás");

// "SELECT id, name FROM table ORDER BY name;"
QString CodeListSql(const CodeList& list);
// Stores a new row (id = highest plus one inside the insert's transaction); returns the id.
// An empty name or one longer than the column is refused as invalid (SqlError).
int InsertCode(const CodeList& list, const QString& name);
void UpdateCode(const CodeList& list, int id, const QString& name);
// Removes the row for good; raw materials naming it then show an empty name.
void DeleteCode(const CodeList& list, int id);

// ---- the stock list "Pillanatnyi készletek" ---------------------------------------------

// Its statement: every raw material not deleted with its category name, by category name
// then code; a deleted category gives an empty (NULL) name that sorts first.
QString StockListSql();
// The banded report (identifier "qrKlt") over the rows of StockListSql().
ReportDefinition TqrKlt(std::shared_ptr<const ReportSource> rows);
