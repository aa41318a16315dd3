/*
 * Reads and writes the settings row of beallit through the helper connection, mapping its columns
 * to BeallitRow, and checks numbers typed into the settings form. ReadBeallitRow takes the row
 * with the lowest key. SaveBeallitRow updates that row when the key is not negative and inserts a
 * new one otherwise. Empty texts and missing numbers are written as NULL. ReadCashTypes lists the
 * cash types by name.
 */
#include "admin/settings_row.h"

#include "foundation/core/helpers.h"
#include "foundation/core/password.h"
#include "foundation/engine/query.h"

namespace {
// A missing column or a NULL gives an invalid QVariant, so an unset number stays distinct from 0.
QVariant Number(const Query& q, const char* field)
{
    const QVariant v = q.fieldIndex(QString::fromLatin1(field)) >= 0 ? q.value(QString::fromLatin1(field)) : QVariant();
    return v.isValid() && !v.isNull() ? QVariant(FieldInt(v)) : QVariant();
}

// A missing column reads as an empty string.
QString Text(const Query& q, const char* field)
{
    return q.fieldIndex(QString::fromLatin1(field)) >= 0 ? FieldText(q.value(QString::fromLatin1(field))) : QString();
}

QVariant NullWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}
}  // namespace

BeallitRow ReadBeallitRow()
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT * FROM beallit ORDER BY beallit"));
    q.open();
    BeallitRow row;
    // With no row in the table, the BeallitRow is returned as constructed.
    if (!q.first())
        return row;
    row.beallit = FieldInt(q.value(QStringLiteral("beallit")), -1);
    row.vanbelep = Text(q, "vanbelep");
    row.lehetstorno = Text(q, "lehetstorno");
    row.nevujsor = Text(q, "nevujsor");
    row.vanakcio = Text(q, "vanakcio");
    row.vanemil = Text(q, "vanemil");
    row.ertektol = Number(q, "ertektol");
    row.akcszaz = Number(q, "akcszaz");
    row.berkoltseg = Number(q, "berkoltseg");
    row.bevforg = Number(q, "bevforg");
    row.kedvcikkszam = Text(q, "kedvcikkszam");
    row.kuldoemil = Text(q, "kuldoemil");
    row.kuldoemilnev = Text(q, "kuldoemilnev");
    row.fogadoemil = Text(q, "fogadoemil");
    row.fogadoemilnev = Text(q, "fogadoemilnev");
    return row;
}

void SaveBeallitRow(const BeallitRow& row, const QString& newDeletePassword)
{
    // The password column is written only when a new password was given, so an empty one leaves
    // the stored hash as it is.
    const bool password = !newDeletePassword.isEmpty();
    QString columns = QStringLiteral(
        "vanbelep,lehetstorno,nevujsor,vanakcio,vanemil,ertektol,akcszaz,berkoltseg,bevforg,kedvcikkszam,"
        "kuldoemil,kuldoemilnev,fogadoemil,fogadoemilnev");
    if (password)
        columns += QStringLiteral(",toroljelszo");
    // Placeholders and SET items come from this same list, so each one matches a bind below by
    // name.
    const QStringList names = columns.split(QLatin1Char(','));
    Query q(HelperConnection());
    // A negative key means no row was read, so a new one is inserted.
    if (row.beallit < 0) {
        QStringList params;
        for (const QString& n : names)
            params << QLatin1Char(':') + n;
        q.setSql(QStringLiteral("INSERT INTO beallit (%1)\nVALUES (%2);").arg(columns, params.join(QLatin1Char(','))));
    } else {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral("=:") + n;
        q.setSql(QStringLiteral("UPDATE beallit SET %1\nWHERE beallit=:kulcs;").arg(sets.join(QLatin1Char(','))));
        q.bind(QStringLiteral("kulcs"), row.beallit);
    }
    q.bind(QStringLiteral("vanbelep"), NullWhenEmpty(row.vanbelep));
    q.bind(QStringLiteral("lehetstorno"), NullWhenEmpty(row.lehetstorno));
    q.bind(QStringLiteral("nevujsor"), NullWhenEmpty(row.nevujsor));
    q.bind(QStringLiteral("vanakcio"), NullWhenEmpty(row.vanakcio));
    q.bind(QStringLiteral("vanemil"), NullWhenEmpty(row.vanemil));
    q.bind(QStringLiteral("ertektol"), row.ertektol);
    q.bind(QStringLiteral("akcszaz"), row.akcszaz);
    q.bind(QStringLiteral("berkoltseg"), row.berkoltseg);
    q.bind(QStringLiteral("bevforg"), row.bevforg);
    q.bind(QStringLiteral("kedvcikkszam"), NullWhenEmpty(row.kedvcikkszam));
    q.bind(QStringLiteral("kuldoemil"), NullWhenEmpty(row.kuldoemil));
    q.bind(QStringLiteral("kuldoemilnev"), NullWhenEmpty(row.kuldoemilnev));
    q.bind(QStringLiteral("fogadoemil"), NullWhenEmpty(row.fogadoemil));
    q.bind(QStringLiteral("fogadoemilnev"), NullWhenEmpty(row.fogadoemilnev));
    if (password)
        q.bind(QStringLiteral("toroljelszo"), HashPassword(newDeletePassword.left(10)));
    q.exec();
}

// Blank text, after trimming, is accepted as no value. With min 0 and max 100, " 42 " gives 42,
// while "150" or "x" sets the error text and leaves *value untouched. An overflowing number fails
// toInt and is refused the same way.
bool ParseSettingNumber(const QString& text, const QString& caption, int min, int max, QVariant* value, QString* error)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = QVariant();
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < min || n > max) {
        *error = QStringLiteral("A(z) \"%1\" értéke egész szám %2 és %3 között lehet.")
                     .arg(caption, QString::number(min), QString::number(max));
        return false;
    }
    *value = n;
    return true;
}

// Cash types come back sorted by name, as id and name pairs.
std::vector<CashType> ReadCashTypes()
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT kasszatip, kasszatip_nev FROM kasszatip\nORDER BY kasszatip_nev;"));
    q.open();
    std::vector<CashType> types;
    for (int r = 0; r < q.rowCount(); ++r)
        types.push_back({FieldInt(q.value(r, 0)), FieldText(q.value(r, 1))});
    return types;
}
