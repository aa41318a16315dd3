#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "foundation/core/helpers.h"

// The cash book (`kassza`) and its entry types (`kasszatip`) without widgets. Every entry
// carries the till's balance after it (`zaro`), computed once when the entry is added.

namespace CashText {
inline const QString BadAmount = QStringLiteral("Nem megfelelő érték.");
inline const QString AskDelete = QStringLiteral("Valóban töröljem a sort?");
inline const QString Confirm = QStringLiteral("Megerősítés");
inline const QString TypeSaveFailed = QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n");
}  // namespace CashText

// The money format of the cash book and the settlements.
inline const QString kMoneyFormat = QStringLiteral("### ### ##0");

// An amount typed into a field: digits with an optional decimal comma (or point), spaces
// between groups allowed, empty as 0. Letters, a minus sign or more than a milliard are
// refused: these fields take money handed over, never a correction.
bool ParseAmount(const QString& text, double* value);
inline constexpr double kMaxAmount = 999999999;

struct CashEntry {
    QDate datum;
    int kasszatip = 0;
    double bevetel = 0;
    double kiadas = 0;
    QString szoveg;
};

struct AppendedCashEntry {
    int kassza = -1;
    double zaro = 0;
};

// The till's balance: the `zaro` of the entry with the highest number, 0 without entries
// or when it is empty.
double CashBalance(const QString& connection = HelperConnection());

// Appends the entry by the balance rule. The latest balance is read and the entry written
// inside one write transaction (a savepoint inside the caller's), so entries added on
// several workstations at once each build on the one before. SqlError reaches the caller.
AppendedCashEntry AppendCashEntry(const CashEntry& entry, const QString& connection = HelperConnection());

// The grid of "Kassza" and the rows of "Kasszatörténet": entries of the period (:d1, :d2)
// with the name of their type, in entry order. An entry whose type is gone is not listed.
QString CashBookSql();

struct CashType {
    int kasszatip = -1;
    QString kasszatip_nev;
    QString bevet = QStringLiteral("N");
    bool isIncome() const { return bevet == QLatin1String("I"); }
};

// The types ordered by name; `bevet` "I" or "N" keeps only those, empty keeps all.
std::vector<CashType> ReadCashTypes(const QString& bevet = QString());
std::optional<CashType> ReadCashType(int kasszatip);

// Inserts (kasszatip -1) or updates the type; the type's number. SqlError on failure.
int SaveCashType(const CashType& type);
// Deletes the type itself; entries of the type stay in the table and in the balance.
void DeleteCashType(int kasszatip);
