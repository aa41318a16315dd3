/*
 * Keeps the cash book and its entry types in the database. ParseAmount checks a typed amount.
 * AppendCashEntry writes an entry with its running balance taken from CashBalance, and CashBookSql
 * lists a period's entries. The type functions read, save and delete kasszatip rows. The balance
 * lives only in the zaro column, so each new entry's zaro builds on the entry with the highest
 * number before it.
 */
#include "cash/cash_book.h"

#include <QRegularExpression>

#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

bool ParseAmount(const QString& text, double* value)
{
    QString plain = text.trimmed();
    // Group spaces, ordinary or non-breaking, are dropped and a decimal comma becomes a point: "1
    // 234,50" gives 1234.5.
    plain.remove(QLatin1Char(' '));
    plain.remove(QChar(0x00A0));
    plain.replace(QLatin1Char(','), QLatin1Char('.'));
    if (plain.isEmpty()) {
        *value = 0;
        return true;
    }
    // Only digits with an optional fraction pass, so "-5", "1e3" and ",5" are refused. On false,
    // *value is left as it was.
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(plain).hasMatch())
        return false;
    bool ok = false;
    const double parsed = plain.toDouble(&ok);
    // The limit is inclusive: 999999999 passes, 1000000000 does not.
    if (!ok || parsed > kMaxAmount)
        return false;
    *value = parsed;
    return true;
}

double CashBalance(const QString& connection)
{
    Query last(connection);
    last.setSql(QStringLiteral("SELECT MAX(kassza) AS maxid FROM kassza;"));
    // MAX over an empty table gives NULL, which reads as an invalid value and a balance of 0.
    last.open();
    if (!last.first() || !last.value(0).isValid())
        return 0;
    Query q(connection);
    q.setSql(QStringLiteral("SELECT zaro FROM kassza WHERE kassza = :pkassza;"));
    q.bind(QStringLiteral("pkassza"), last.value(0));
    q.open();
    return q.first() ? FieldFloat(q.value(0)) : 0;
}

AppendedCashEntry AppendCashEntry(const CashEntry& entry, const QString& connection)
{
    // The lock comes before the read: no other workstation appends between the balance
    // read and the entry built on it.
    Transaction transaction(EngineConnection(connection), Transaction::Immediate);
    // A balance of 10000 and an expense of 2500 give a zaro of 7500.
    const double zaro = CashBalance(connection) + entry.bevetel - entry.kiadas;
    Query q(connection);
    q.setSql(
        QStringLiteral("INSERT INTO kassza (datum,kasszatip,bevetel,kiadas,zaro,szoveg) "
                       "VALUES (:pdatum,:pkasszatip,:pbevetel,:pkiadas,:pzaro,:pszoveg);"));
    q.bind(QStringLiteral("pdatum"), entry.datum);
    q.bind(QStringLiteral("pkasszatip"), entry.kasszatip);
    q.bind(QStringLiteral("pbevetel"), entry.bevetel);
    q.bind(QStringLiteral("pkiadas"), entry.kiadas);
    q.bind(QStringLiteral("pzaro"), zaro);
    q.bind(QStringLiteral("pszoveg"), entry.szoveg);
    q.exec();
    // The number is taken from the insert just made, before the commit.
    const AppendedCashEntry appended{int(q.lastInsertId()), zaro};
    transaction.commit();
    return appended;
}

QString CashBookSql()
{
    // The inner join leaves out entries whose type was deleted. Ordering by kassza lists entries
    // in the order their zaro values were built.
    return QStringLiteral(
        "SELECT kassza.*, kasszatip.kasszatip_nev FROM kassza INNER JOIN kasszatip ON "
        "(kassza.kasszatip=kasszatip.kasszatip)\n"
        "WHERE kassza.datum BETWEEN :d1 AND :d2\n"
        "ORDER BY kassza.kassza;");
}

namespace {
CashType TypeOf(const Query& q)
{
    CashType type;
    // A row without a number gives -1, the same value a new type has.
    type.kasszatip = FieldInt(q.value(QStringLiteral("kasszatip")), -1);
    type.kasszatip_nev = FieldText(q.value(QStringLiteral("kasszatip_nev")));
    type.bevet = FieldText(q.value(QStringLiteral("bevet")));
    return type;
}
}  // namespace

std::vector<CashType> ReadCashTypes(const QString& bevet)
{
    Query q(HelperConnection());
    // An empty bevet leaves out the WHERE, so every type is listed.
    if (bevet.isEmpty()) {
        q.setSql(QStringLiteral("SELECT kasszatip,kasszatip_nev,bevet FROM kasszatip ORDER BY kasszatip_nev;"));
    } else {
        q.setSql(
            QStringLiteral("SELECT kasszatip,kasszatip_nev,bevet FROM kasszatip WHERE bevet = :pbevet "
                           "ORDER BY kasszatip_nev;"));
        q.bind(QStringLiteral("pbevet"), bevet);
    }
    q.open();
    std::vector<CashType> types;
    for (bool row = q.first(); row; row = q.next())
        types.push_back(TypeOf(q));
    return types;
}

std::optional<CashType> ReadCashType(int kasszatip)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT kasszatip,kasszatip_nev,bevet FROM kasszatip WHERE kasszatip = :pkasszatip;"));
    q.bind(QStringLiteral("pkasszatip"), kasszatip);
    q.open();
    if (!q.first())
        return std::nullopt;
    return TypeOf(q);
}

int SaveCashType(const CashType& type)
{
    // Any bevet other than "I" is stored as "N".
    const QString bevet = type.isIncome() ? QStringLiteral("I") : QStringLiteral("N");
    Query q(HelperConnection());
    if (type.kasszatip < 0) {
        q.setSql(QStringLiteral("INSERT INTO kasszatip (kasszatip_nev,bevet) VALUES (:pnev,:pbevet);"));
    } else {
        q.setSql(
            QStringLiteral("UPDATE kasszatip SET kasszatip_nev = :pnev, bevet = :pbevet "
                           "WHERE kasszatip = :pkasszatip;"));
        q.bind(QStringLiteral("pkasszatip"), type.kasszatip);
    }
    q.bind(QStringLiteral("pnev"), type.kasszatip_nev);
    q.bind(QStringLiteral("pbevet"), bevet);
    q.exec();
    // A new type's number comes from the insert; an updated type keeps its own.
    return type.kasszatip < 0 ? int(q.lastInsertId()) : type.kasszatip;
}

void DeleteCashType(int kasszatip)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("DELETE FROM kasszatip WHERE kasszatip = :pkasszatip;"));
    q.bind(QStringLiteral("pkasszatip"), kasszatip);
    q.exec();
}
