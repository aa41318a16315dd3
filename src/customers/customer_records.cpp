/*
 * Reads and writes the customer rows of `ugyfel` for the customer form, and holds the form's
 * typing rules. The `kColumns` table drives all three statement builders: LoadCustomer fills a
 * record through its setters, InsertCustomer names every column with a placeholder, and
 * UpdateCustomer compares getters on two records to write only what differs. The statistics
 * columns (mszam, mertek, urendel) are outside the table. They are only read by LoadCustomer, set
 * to 0 on insert and changed only by UpdateCustomerStats. InsertCustomer and UpdateCustomer run
 * inside an immediate write transaction on the helpers' connection.
 */
#include "customers/customer_records.h"

#include <QRegularExpression>
#include <QVariant>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"

namespace {

// The editable columns in the order of the form, with their reader and writer. Text goes
// to the engine as it is: it stores empty text as NULL and cuts text to the column's width.
struct Column {
    // Column name as in the table; it also names the bound parameter, whose placeholder is ":"
    // plus this.
    const char* name;
    // Capture-free lambdas convert to these plain function pointers, so the table can be a
    // constant array.
    QVariant (*get)(const CustomerRecord&);
    void (*set)(CustomerRecord&, const QVariant&);
};

// Stringizes the member name, so the column name and the record member cannot differ; the getter
// wraps the QString and the setter goes through FieldText.
#define MZ_TEXT(col)                                                                                                   \
    Column                                                                                                             \
    {                                                                                                                  \
#col, [](const CustomerRecord& r) { return QVariant(r.col); }, [](CustomerRecord & r,                          \
                                                                          const QVariant& v) { r.col = FieldText(v); } \
    }

// The order here is the order of the INSERT column list and of loading; adding a column needs a
// record member and an entry here.
const Column kColumns[] = {
    MZ_TEXT(ugyfel_nev),
    {"ugyfelkod", [](const CustomerRecord& r) { return r.ugyfelkod ? QVariant(*r.ugyfelkod) : QVariant(); },
     [](CustomerRecord& r, const QVariant& v) {
         // An invalid or NULL value leaves the card number empty; any other value is read with
         // FieldInt. The getter above turns an empty number back into an invalid QVariant.
         r.ugyfelkod = v.isValid() && !v.isNull() ? std::optional<int>(FieldInt(v)) : std::nullopt;
     }},
    {"kedvezmeny", [](const CustomerRecord& r) { return QVariant(r.kedvezmeny); },
     [](CustomerRecord& r, const QVariant& v) { r.kedvezmeny = FieldInt(v); }},
    MZ_TEXT(cegnev),
    {"tiltott", [](const CustomerRecord& r) { return QVariant(r.tiltott); },
     [](CustomerRecord& r, const QVariant& v) { r.tiltott = FieldBool(v); }},
    MZ_TEXT(irsz),
    MZ_TEXT(cimvaros),
    MZ_TEXT(kerulet),
    MZ_TEXT(cim),
    MZ_TEXT(kozterulet),
    MZ_TEXT(hazszam),
    MZ_TEXT(emeletajto),
    MZ_TEXT(csengonev),
    MZ_TEXT(telefon),
    MZ_TEXT(megjegyzes),
};

#undef MZ_TEXT

// "ugyfel_nev" gives ":ugyfel_nev"; bind() is then called with the name without the colon.
QString Placeholder(const char* column)
{
    return QStringLiteral(":") + QLatin1String(column);
}

}  // namespace

// Built once on first call; CustomerCapitalRule searches this same list.
const std::vector<CapitalRuleOf>& CustomerCapitalRules()
{
    static const std::vector<CapitalRuleOf> rules = {
        {"ugyfel_nev", CapitalRule::Words}, {"csengonev", CapitalRule::Words},  {"cegnev", CapitalRule::Words},
        {"hazszam", CapitalRule::First},    {"emeletajto", CapitalRule::First}, {"telefon", CapitalRule::First},
        {"cimvaros", CapitalRule::First},   {"cim", CapitalRule::First},        {"kerulet", CapitalRule::First},
        {"irsz", CapitalRule::First},       {"kozterulet", CapitalRule::None},  {"megjegyzes", CapitalRule::None},
    };
    return rules;
}

CapitalRule CustomerCapitalRule(const QString& column)
{
    for (const CapitalRuleOf& r : CustomerCapitalRules()) {
        // Compared without regard to case, so "UGYFEL_NEV" finds the ugyfel_nev rule; the first
        // match wins.
        if (column.compare(QLatin1String(r.column), Qt::CaseInsensitive) == 0)
            return r.rule;
    }
    // A column not in the list, such as "ugyfelkod", gets no capitals.
    return CapitalRule::None;
}

CustomerRecord NewCustomerRecord()
{
    CustomerRecord r;
    r.tiltott = false;
    // The town of a new customer comes from Beall.AlapVaros.
    r.cimvaros = Beall.AlapVaros;
    r.kedvezmeny = 0;
    // Taken when the form opens, so InsertCustomer may take a fresh number if this one is kept.
    r.ugyfelkod = NextId(QStringLiteral("ugyfelkod"), QStringLiteral("ugyfel"));
    return r;
}

std::optional<CustomerRecord> LoadCustomer(int ugyfel)
{
    // Deleted rows are filtered out here, so a deleted id reads as "not found".
    Query q(HelperConnection());
    q.setSql(QStringLiteral("SELECT * FROM ugyfel WHERE (ugyfel = :pugyfel) AND (torolve = 'N');"));
    q.bind(QStringLiteral("pugyfel"), ugyfel);
    q.open();
    // No row: the id is unknown or the customer is marked deleted.
    if (!q.first())
        return std::nullopt;
    CustomerRecord r;
    for (const Column& c : kColumns)
        c.set(r, q.value(QLatin1String(c.name)));
    // Statistics are read apart from kColumns, since the form never writes them.
    r.mszam = FieldInt(q.value(QStringLiteral("mszam")));
    r.mertek = FieldFloat(q.value(QStringLiteral("mertek")));
    r.urendel = FieldDate(q.value(QStringLiteral("urendel")));
    return r;
}

int InsertCustomer(const CustomerRecord& record, std::optional<int> proposedCard)
{
    // Immediate: the write lock is taken at the start, so the NextId below and the INSERT see no
    // other workstation's insert in between.
    Transaction tr(EngineConnection(HelperConnection()), Transaction::Immediate);
    CustomerRecord row = record;
    // Only an unchanged proposal is replaced; a number the operator typed or cleared is kept as it
    // is.
    if (proposedCard && row.ugyfelkod == proposedCard)
        row.ugyfelkod = NextId(QStringLiteral("ugyfelkod"), QStringLiteral("ugyfel"));

    QStringList names, values;
    Query q(HelperConnection());
    for (const Column& c : kColumns) {
        names << QLatin1String(c.name);
        values << Placeholder(c.name);
    }
    // Fixed values go into the statement as literals rather than parameters: a new row is not
    // deleted and has zero orders and a zero total.
    names << QStringLiteral("torolve") << QStringLiteral("mszam") << QStringLiteral("mertek");
    values << QStringLiteral("'N'") << QStringLiteral("0") << QStringLiteral("0");
    q.setSql(QStringLiteral("INSERT INTO ugyfel (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
             values.join(QLatin1Char(',')) + QStringLiteral(");"));
    // Bound from `row`, not `record`, so a card number taken again above is the one stored.
    for (const Column& c : kColumns)
        q.bind(QLatin1String(c.name), c.get(row));
    q.exec();
    // Read before commit, on the same connection that ran the INSERT.
    const int id = int(q.lastInsertId());
    tr.commit();
    return id;
}

bool UpdateCustomer(int ugyfel, const CustomerRecord& before, const CustomerRecord& after)
{
    Transaction tr(EngineConnection(HelperConnection()), Transaction::Immediate);
    // Checked inside the transaction, so a deletion by another workstation cannot slip in between
    // this check and the UPDATE.
    if (QueryInt(QStringLiteral("SELECT COUNT(*) FROM ugyfel WHERE (ugyfel = ") + SqlInt(ugyfel) +
                     QStringLiteral(") AND (torolve = 'N');"),
                 0) == 0)
        return false;

    QStringList assignments;
    std::vector<const Column*> changed;
    for (const Column& c : kColumns) {
        // QVariant comparison per column; statistics never take part. For example, when only the
        // phone differs the statement becomes "UPDATE ugyfel SET telefon=:telefon WHERE ugyfel =
        // :pugyfel;".
        if (c.get(before) != c.get(after)) {
            assignments << QLatin1String(c.name) + QLatin1Char('=') + Placeholder(c.name);
            changed.push_back(&c);
        }
    }
    // Nothing changed: no statement runs, yet the call still commits and returns true.
    if (!changed.empty()) {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("UPDATE ugyfel SET ") + assignments.join(QLatin1Char(',')) +
                 QStringLiteral(" WHERE ugyfel = :pugyfel;"));
        for (const Column* c : changed)
            q.bind(QLatin1String(c->name), c->get(after));
        q.bind(QStringLiteral("pugyfel"), ugyfel);
        q.exec();
    }
    tr.commit();
    return true;
}

QString DistrictOfPostcode(const QString& postcode)
{
    // "1137" gives "13"; "6720" gives an empty district.
    return postcode.startsWith(QLatin1Char('1')) ? postcode.mid(1, 2) : QString();
}

void FillFromPostcode(const QString& postcode, QString* town, QString* district)
{
    // A filled town returns at once, so the district is not touched either.
    if (!town->isEmpty())
        return;
    *town = QueryText(QStringLiteral("SELECT varos FROM irsz WHERE irsz = ") + SqlQuoted(postcode) + QStringLiteral(";"),
                      QString());
    // For a postcode not starting with "1" the district keeps whatever it held.
    if (postcode.startsWith(QLatin1Char('1')))
        *district = DistrictOfPostcode(postcode);
}

QString HouseNumberWithDot(const QString& houseNumber)
{
    if (houseNumber.isEmpty() || houseNumber.endsWith(QLatin1Char('.')))
        return houseNumber;
    return houseNumber + QLatin1Char('.');
}

QString ItemSpelling(const QString& text, const QStringList& items)
{
    // The first item equal to the text apart from case wins.
    for (const QString& item : items) {
        if (item.compare(text, Qt::CaseInsensitive) == 0)
            return item;
    }
    return text;
}

QString SimilarNameKey(const QString& typed)
{
    // Leading blanks would make the key "%", which matches every customer.
    const QString name = QString(typed).remove(QRegularExpression(QStringLiteral("^\\s+")));
    // Only a space counts as a separator here; tabs after the leading blanks fall into the
    // seven-character branch.
    const int space = name.indexOf(QLatin1Char(' '));
    // With a space, the part up to it and the space itself, then trimmed: "Nagy Péter" gives
    // "Nagy". Without one, at most seven characters.
    const QString part = space >= 0 ? name.left(space + 1).trimmed() : name.left(7);
    return part.toUpper() + QLatin1Char('%');
}

QString FindSimilarCustomer(const QString& name)
{
    // No torolve condition, so deleted customers are found too; QueryText gives the value of the
    // first row, or the empty default when none matches.
    return QueryText(QStringLiteral("SELECT ugyfel_nev+' '+cimvaros+' '+cim+' '+kozterulet+' '+hazszam FROM ugyfel "
                                    "WHERE UPPER(ugyfel_nev) LIKE ") +
                         SqlQuoted(SimilarNameKey(name)) + QStringLiteral(";"),
                     QString());
}

void UpdateCustomerStats(int ugyfel, double amount, const QDate& date)
{
    // The values are formatted into the statement text; COALESCE makes a NULL count become 1 and a
    // NULL total become the amount.
    ExecSql(QStringLiteral("UPDATE ugyfel SET mszam = COALESCE(mszam,0) + 1,mertek = COALESCE(mertek,0) + ") +
            SqlFloat(amount) + QStringLiteral(",urendel=") + SqlDate(date) + QStringLiteral(" WHERE ugyfel = ") +
            SqlInt(ugyfel) + QStringLiteral(";"));
}

void DeleteCustomer(int ugyfel)
{
    // A soft delete: LoadCustomer, UpdateCustomer and the list all skip rows with torolve = 'I'.
    ExecSql(QStringLiteral("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = ") + SqlInt(ugyfel) + QStringLiteral(";"));
}
