/*
 * Reads and writes the futar table on the helpers' connection. RecordOf and BindRecord map the ten
 * kColumns fields between a row and a CourierRecord, with ofutar stored as "I"/"N".
 * ReadCourierRegister skips rows flagged torolve, while ReadCourier finds any code. SaveCourier
 * checks and inserts, or updates, inside one immediate transaction. DeleteCourier only sets the
 * flag.
 */
#include "couriers/courier_register.h"

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"

namespace {
const QString kColumns = QStringLiteral("futar,futar_nev,megjegyzes,irsz,varos,cim,telefon,rendszam,beosztas,ofutar");

CourierRecord RecordOf(const Query& q)
{
    CourierRecord c;
    c.futar = FieldText(q.value(QStringLiteral("futar")));
    c.futar_nev = FieldText(q.value(QStringLiteral("futar_nev")));
    c.megjegyzes = FieldText(q.value(QStringLiteral("megjegyzes")));
    c.irsz = FieldText(q.value(QStringLiteral("irsz")));
    c.varos = FieldText(q.value(QStringLiteral("varos")));
    c.cim = FieldText(q.value(QStringLiteral("cim")));
    c.telefon = FieldText(q.value(QStringLiteral("telefon")));
    c.rendszam = FieldText(q.value(QStringLiteral("rendszam")));
    c.beosztas = FieldText(q.value(QStringLiteral("beosztas")));
    // Any stored value other than "I" reads as false.
    c.ofutar = FieldText(q.value(QStringLiteral("ofutar"))) == QLatin1String("I");
    return c;
}

void BindRecord(Query& q, const CourierRecord& c)
{
    q.bind(QStringLiteral("pfutar"), c.futar);
    q.bind(QStringLiteral("pnev"), c.futar_nev);
    q.bind(QStringLiteral("pmegjegyzes"), c.megjegyzes);
    q.bind(QStringLiteral("pirsz"), c.irsz);
    q.bind(QStringLiteral("pvaros"), c.varos);
    q.bind(QStringLiteral("pcim"), c.cim);
    q.bind(QStringLiteral("ptelefon"), c.telefon);
    q.bind(QStringLiteral("prendszam"), c.rendszam);
    q.bind(QStringLiteral("pbeosztas"), c.beosztas);
    q.bind(QStringLiteral("pofutar"), c.ofutar ? QStringLiteral("I") : QStringLiteral("N"));
}
}  // namespace

CourierRecord NewCourierRecord()
{
    CourierRecord c;
    c.ofutar = true;
    c.beosztas = QStringLiteral("Futár");
    return c;
}

std::vector<CourierRecord> ReadCourierRegister()
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM futar WHERE torolve='N' ORDER BY futar;"));
    q.open();
    std::vector<CourierRecord> rows;
    rows.reserve(size_t(q.rowCount()));
    for (bool row = q.first(); row; row = q.next())
        rows.push_back(RecordOf(q));
    return rows;
}

std::optional<CourierRecord> ReadCourier(const QString& futar)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM futar WHERE futar = :pfutar;"));
    q.bind(QStringLiteral("pfutar"), futar);
    q.open();
    // An unknown code gives nullopt. A deleted row is still returned, since the flag is not
    // filtered here.
    if (!q.first())
        return std::nullopt;
    return RecordOf(q);
}

CourierSaveResult SaveCourier(const CourierRecord& courier, bool isNew)
{
    try {
        // The transaction starts as Immediate, so the existence check and the insert run in one
        // write transaction.
        Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
        Query q(HelperConnection());
        if (isNew) {
            Query taken(HelperConnection());
            // No torolve filter here, so a deleted row's code still counts as taken.
            taken.setSql(QStringLiteral("SELECT futar FROM futar WHERE futar = :pfutar;"));
            taken.bind(QStringLiteral("pfutar"), courier.futar);
            taken.open();
            // The taken check runs before the empty check, so an empty code that already exists
            // reports CodeExists. Both refusals ask for focus on the code.
            if (taken.first())
                return {false, CourierText::CodeExists, true};
            // A code of only spaces counts as empty.
            if (courier.futar.trimmed().isEmpty())
                return {false, CourierText::CodeRequired, true};
            q.setSql(QStringLiteral("INSERT INTO futar (") + kColumns +
                     QStringLiteral(",torolve) VALUES (:pfutar,:pnev,:pmegjegyzes,:pirsz,:pvaros,:pcim,:ptelefon,"
                                    ":prendszam,:pbeosztas,:pofutar,'N');"));
        } else {
            // The code is used only to find the row and is never changed.
            q.setSql(
                QStringLiteral("UPDATE futar SET futar_nev=:pnev,megjegyzes=:pmegjegyzes,irsz=:pirsz,varos=:pvaros,"
                               "cim=:pcim,telefon=:ptelefon,rendszam=:prendszam,beosztas=:pbeosztas,"
                               "ofutar=:pofutar WHERE futar = :pfutar;"));
        }
        // The same ten parameters serve both the INSERT and the UPDATE.
        BindRecord(q, courier);
        q.exec();
        transaction.commit();
        return {true, QString(), false};
    } catch (const SqlError&) {
        return {false, CourierText::SaveFailed, false};
    }
}

void DeleteCourier(const QString& futar)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE futar SET torolve='I' WHERE futar = :pfutar;"));
    q.bind(QStringLiteral("pfutar"), futar);
    // Errors are not caught here; they reach the caller.
    q.exec();
}
