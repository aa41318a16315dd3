/*
 * Edits the raw materials in `gyujto` and the two small code lists for categories and units, and
 * builds the list statements and the banded stock report. Records travel as GyujtoRecord:
 * ReadGyujto fills one, and BindRecord writes its editable fields for both insert and update.
 * Category and unit ids stay QVariant, so NULL survives the round trip. New ids come from NextId
 * inside a write transaction. Raw materials are deleted only by flag, which every list statement
 * filters on, while code-list rows are deleted outright. Sort fields and code-list table names
 * come from fixed sets because they are spliced into the SQL text.
 */
#include "stock/raw_materials.h"

#include "foundation/core/helpers.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/report/report_columns.h"
#include "stock/stock_common.h"
#include "stock/stock_report_parts.h"

namespace {

QString Table(const CodeList& list)
{
    // CodeList holds plain C strings, which are widened here as Latin-1 for the SQL text.
    return QString::fromLatin1(list.table);
}

QString NameField(const CodeList& list)
{
    return QString::fromLatin1(list.nameField);
}

QString LookupName(const QString& sql, const QVariant& id)
{
    // An invalid or NULL id gives an empty name without running a query. An id with no row, such
    // as a deleted category or unit, also gives an empty name.
    if (!id.isValid() || id.isNull())
        return QString();
    Query q(HelperConnection());
    q.setSql(sql);
    q.bind(QStringLiteral("pid"), FieldInt(id));
    q.open();
    return q.first() ? FieldText(q.value(0)) : QString();
}

void BindRecord(Query& q, const GyujtoRecord& r)
{
    // The code is stored upper-cased and the name as typed.
    q.bind(QStringLiteral("pkod"), r.gyujto_kod.toUpper());
    q.bind(QStringLiteral("pnev"), r.gyujto_nev);
    // A NULL category or unit is bound as NULL; otherwise the id is bound as an integer.
    q.bind(QStringLiteral("pkategoria"), r.kategoria.isNull() ? QVariant() : QVariant(FieldInt(r.kategoria)));
    q.bind(QStringLiteral("pmert"), r.mert.isNull() ? QVariant() : QVariant(FieldInt(r.mert)));
    q.bind(QStringLiteral("pafa"), r.afakulcs);
    // Uses the same "I"/"N" pair that IsYes reads.
    q.bind(QStringLiteral("pkelldb"), r.kelldb ? QStringLiteral("I") : QStringLiteral("N"));
    q.bind(QStringLiteral("par"), r.ar);
    q.bind(QStringLiteral("pmin"), r.minkeszlet);
}

void CheckName(const CodeList& list, const QString& name)
{
    // A name of only spaces counts as empty. The length check uses the untrimmed size: with
    // maxLength 20, a 21-character name that has trailing spaces is refused.
    if (name.trimmed().isEmpty())
        throw SqlError(QStringLiteral("A név nem lehet üres."));
    if (name.size() > list.maxLength)
        throw SqlError(QStringLiteral("A név legfeljebb %1 karakter lehet.").arg(list.maxLength));
}

}  // namespace

GyujtoRecord NewGyujto()
{
    // Default-constructed, with gyujto -1 marking it as not stored.
    return GyujtoRecord();
}

std::optional<GyujtoRecord> ReadGyujto(int gyujto)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("SELECT gyujto,gyujto_kod,gyujto_nev,kategoria,mert,afakulcs,db,kelldb,ar,minkeszlet "
                       "FROM gyujto WHERE gyujto = :pgyujto;"));
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.open();
    if (!q.first())
        return std::nullopt;
    GyujtoRecord r;
    r.gyujto = FieldInt(q.value(QStringLiteral("gyujto")));
    r.gyujto_kod = FieldText(q.value(QStringLiteral("gyujto_kod")));
    r.gyujto_nev = FieldText(q.value(QStringLiteral("gyujto_nev")));
    // Kept as QVariant so a NULL category or unit stays distinct from id 0.
    r.kategoria = q.value(QStringLiteral("kategoria"));
    r.mert = q.value(QStringLiteral("mert"));
    r.afakulcs = FieldFloat(q.value(QStringLiteral("afakulcs")));
    r.db = FieldFloat(q.value(QStringLiteral("db")));
    r.kelldb = IsYes(q.value(QStringLiteral("kelldb")));
    r.ar = FieldFloat(q.value(QStringLiteral("ar")));
    r.minkeszlet = FieldFloat(q.value(QStringLiteral("minkeszlet")));
    return r;
}

QString KategoriaName(const QVariant& kategoria)
{
    return LookupName(QStringLiteral("SELECT kategoria_nev FROM kategoria WHERE kategoria = :pid;"), kategoria);
}

QString MertName(const QVariant& mert)
{
    return LookupName(QStringLiteral("SELECT mert_nev FROM mert WHERE mert = :pid;"), mert);
}

int InsertGyujto(const GyujtoRecord& record)
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    // Taken inside the immediate transaction, so the highest-plus-one id and the insert are
    // committed together.
    const int id = NextId(QStringLiteral("gyujto"));
    Query q(HelperConnection());
    // The stock starts at 0 and the deletion flag at 'N' whatever the record holds; the record's
    // db is not used.
    q.setSql(
        QStringLiteral("INSERT INTO gyujto (gyujto,gyujto_kod,gyujto_nev,kategoria,mert,afakulcs,db,kelldb,"
                       "torolve,ar,minkeszlet) VALUES (:pid,:pkod,:pnev,:pkategoria,:pmert,:pafa,0,:pkelldb,'N',"
                       ":par,:pmin);"));
    q.bind(QStringLiteral("pid"), id);
    BindRecord(q, record);
    q.exec();
    transaction.commit();
    return id;
}

void UpdateGyujto(const GyujtoRecord& record)
{
    // Writes neither the stock nor the deletion flag. An id that no longer exists matches nothing
    // and raises no error here.
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("UPDATE gyujto SET gyujto_kod=:pkod,gyujto_nev=:pnev,kategoria=:pkategoria,mert=:pmert,"
                       "afakulcs=:pafa,kelldb=:pkelldb,ar=:par,minkeszlet=:pmin WHERE gyujto = :pid;"));
    q.bind(QStringLiteral("pid"), record.gyujto);
    BindRecord(q, record);
    q.exec();
}

void DeleteGyujto(int gyujto)
{
    // A soft delete: the row stays, so ReadGyujto still finds it, while the list statements and
    // booking's ReadLiveMaterial skip it.
    ExecSql(QStringLiteral("UPDATE gyujto SET torolve='I' WHERE gyujto = ") + SqlInt(gyujto) + QStringLiteral(";"));
}

bool RawMaterialSortable(const QString& field)
{
    // The category is not in the set because it is a looked-up name, not a gyujto column.
    static const QStringList fields{QStringLiteral("gyujto_kod"), QStringLiteral("gyujto_nev"), QStringLiteral("minkeszlet"),
                                    QStringLiteral("db"), QStringLiteral("ar")};
    return fields.contains(field);
}

QString RawMaterialListSql(const QString& sortField)
{
    // Only whitelisted fields are spliced in; anything else sorts by code.
    const QString order =
        RawMaterialSortable(sortField) ? QStringLiteral("gyujto.") + sortField : QStringLiteral("gyujto.gyujto_kod");
    // The outer joins keep raw materials whose category or unit is NULL or deleted, giving a NULL
    // name. gyujto.gyujto ends the order as the tie-break.
    return QStringLiteral(
               "SELECT gyujto.gyujto, gyujto.gyujto_kod, gyujto.gyujto_nev, kategoria.kategoria_nev, "
               "mert.mert_nev, gyujto.minkeszlet, gyujto.db, gyujto.ar\n"
               "FROM gyujto LEFT OUTER JOIN kategoria ON (gyujto.kategoria = kategoria.kategoria) "
               "LEFT OUTER JOIN mert ON (gyujto.mert = mert.mert)\n"
               "WHERE (gyujto.torolve = 'N')\n"
               "ORDER BY ") +
           order + QStringLiteral(", gyujto.gyujto;");
}

QString CodeListSql(const CodeList& list)
{
    // The id column has the table's name. For kKategoria this gives "SELECT kategoria,
    // kategoria_nev FROM kategoria ORDER BY kategoria_nev, kategoria;".
    return QStringLiteral("SELECT %1, %2 FROM %1\nORDER BY %2, %1;").arg(Table(list), NameField(list));
}

int InsertCode(const CodeList& list, const QString& name)
{
    // The name is checked before the transaction opens, so a refused name begins no write.
    CheckName(list, name);
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    const int id = NextId(Table(list));
    Query q(HelperConnection());
    q.setSql(QStringLiteral("INSERT INTO %1 (%1,%2) VALUES (:pid,:pnev);").arg(Table(list), NameField(list)));
    q.bind(QStringLiteral("pid"), id);
    q.bind(QStringLiteral("pnev"), name);
    q.exec();
    transaction.commit();
    return id;
}

void UpdateCode(const CodeList& list, int id, const QString& name)
{
    CheckName(list, name);
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE %1 SET %2=:pnev WHERE %1 = :pid;").arg(Table(list), NameField(list)));
    q.bind(QStringLiteral("pid"), id);
    q.bind(QStringLiteral("pnev"), name);
    q.exec();
}

void DeleteCode(const CodeList& list, int id)
{
    // Deletes the row for good, with no check of raw materials that still reference the id.
    ExecSql(QStringLiteral("DELETE FROM %1 WHERE %1 = ").arg(Table(list)) + SqlInt(id) + QStringLiteral(";"));
}

QString StockListSql()
{
    // ertek is stock times price for each row; ORDER BY 1,2 sorts by category name, then by code.
    return QStringLiteral(
        "SELECT kategoria.kategoria_nev, gyujto.gyujto_kod, gyujto.gyujto_nev, gyujto.db, gyujto.ar, "
        "gyujto.db * gyujto.ar AS ertek FROM gyujto LEFT OUTER JOIN kategoria ON (gyujto.kategoria = "
        "kategoria.kategoria) WHERE (gyujto.torolve = 'N') ORDER BY 1,2;");
}

ReportDefinition TqrKlt(std::shared_ptr<const ReportSource> rows)
{
    ReportDefinition r;
    r.title = QStringLiteral("Pillanatnyi készletek");
    r.page = {0, 0, 2, 2, 2, 2};
    r.source = std::move(rows);
    using namespace StockReport;
    const double w = Width;
    const QString money = QStringLiteral("### ### ##0");
    const double numW = 14;
    // The three numeric columns, 14 wide each, sit at the right edge; the name column takes the
    // remaining width from 0 to x1.
    const double x1 = w - 3 * numW;
    const ReportColumn columns[] = {
        {"lbGyujto", "gyűjtő", "fdNev", "gyujto_nev", 0, x1, Qt::AlignLeft, QString(), Plain8},
        {"lbEar", "e.ár", "fdAr", "ar", x1, numW, Qt::AlignRight, money, Plain8},
        {"lbMenny", "menny.", "fdDb", "db", x1 + numW, numW, Qt::AlignRight, money, Plain8},
        {"lbErtek", "érték", "fdErtek", "ertek", x1 + 2 * numW, numW, Qt::AlignRight, money, Plain8},
    };

    ReportBand& head = r.pageHeader;
    head.addFrame(QStringLiteral("shKeret"), QRectF(0, 0, w, 10));
    head.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.5, w - 2, 4.5), QStringLiteral("Pillanatnyi készletek")).setFont(Bold10);
    head.addStamp(QStringLiteral("stIdo"), QRectF(1, 5.5, w - 2, 3.5), QStringLiteral("yyyy.mm.dd hh:nn:ss")).setFont(Plain8);
    AddColumnCaptions(head, columns, w, 10.5, 3.2, Italic7);
    // A height of 14 covers the frame, which is 10 high, plus the captions, which start at 10.5,
    // are 3.2 high and end at 13.7.
    head.height = 14;

    // Groups break on the category name, so the rows must arrive sorted by it, as StockListSql
    // orders them.
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.kategoria_nev"));
    g.header.height = 5;
    g.header.addField(QStringLiteral("fdKategoria"), QRectF(0, 0.5, w, 4), QStringLiteral("kategoria_nev")).setFont(Bold8u);
    g.footer.height = 5;
    // Each group footer counts its rows and sums their ertek; the summary band does the same over
    // the whole report.
    g.footer
        .addExpression(QStringLiteral("exCsoport"), QRectF(0, 0.5, w, 4),
                       QStringLiteral("'Összesen: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ertek))+"
                                      "' értékben'"))
        .setFont(Plain8)
        .alignRight()
        .setFramed();

    ReportBand& d = r.detail;
    d.height = 4;
    AddColumnFields(d, columns, w, 0.2, 3.5);
    // The rule at 3.9 sits just inside the 4-high detail band, under each row.
    d.addLine(QStringLiteral("lnAlja"), QPointF(0, 3.9), QPointF(w, 3.9));

    ReportBand& s = r.summary;
    s.height = 5.5;
    s.addExpression(QStringLiteral("exMind"), QRectF(0, 0.5, w, 4),
                    QStringLiteral("'Mindösszesen: '+ COUNT+' tétel, '+FORMATNUMERIC('### ### ##0',SUM(Qry.ertek))+"
                                   "' értékben'"))
        .setFont(Plain8)
        .alignRight()
        .setFramed();
    AddReportFooter(r, QStringLiteral("qrKlt"), 5);
    return r;
}
