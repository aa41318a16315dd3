/*
 * Turns dispatched order lines into raw-material consumption, closes it by marking orders sent,
 * and sends it to the Sarok folder, which is either an engine database or an old table file. It
 * also runs the stock count and defines two reports. UnclosedConsumption and PeriodConsumption
 * only pick which orders to read. Consumption sums quantities per item code, spreads them over raw
 * materials through the recipes, then merges them by material code and name. SendConsumption holds
 * our own immediate transaction while it reads, writes the sibling and marks the orders. The stock
 * count is begun by StartStockCount, edited through SetCountedStock and written back by
 * ApplyStockCount.
 */
#include "stock/consumption.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <string_view>
#include <unordered_map>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/paradox_table.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "foundation/report/report_columns.h"
#include "foundation/report/report_source.h"
#include "stock/stock_common.h"
#include "stock/stock_report_parts.h"

namespace {

const QString kSarokConnection = QStringLiteral("Sarok");

const QString kOrderLines = QStringLiteral(
    "SELECT rendeles_sor.cikkszam, rendeles_sor.db FROM rendeles INNER JOIN rendeles_sor ON "
    "(rendeles.rendeles = rendeles_sor.rendeles)\n");

// Quantity sold per item code (case folded) -> per raw material through the recipes, in
// the order of the raw materials' code and name.
std::shared_ptr<MemoryReportSource> Consumption(Query& lines)
{
    lines.open();
    // By the code's bytes as stored first (a few thousand codes over a million lines: no
    // text is made per line), then by the code as text, then folded.
    std::unordered_map<std::string_view, double> byBytes;
    QHash<QString, double> byCode;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const double db = lines.value(r, 1).toDouble();
        const QByteArrayView bytes = lines.textBytes(r, 0);
        // A row without a byte view falls back to the value converted to text, which goes into
        // byCode directly.
        if (bytes.isNull())
            byCode[lines.value(r, 0).toString()] += db;
        else
            byBytes[std::string_view(bytes.data(), size_t(bytes.size()))] += db;
    }
    // Byte keys that give equal text after decoding merge here with the text keys.
    for (const auto& [bytes, db] : byBytes)
        byCode[QString::fromUtf8(bytes.data(), qsizetype(bytes.size()))] += db;
    lines.close();
    QHash<QString, double> sold;
    // Folding merges codes that differ only in case: 2 of "AB1" and 3 of "ab1" give sold["ab1"] =
    // 5.
    for (auto it = byCode.constBegin(); it != byCode.constEnd(); ++it)
        sold[it.key().toCaseFolded()] += it.value();

    Query recipes(HelperConnection());
    recipes.setSql(
        QStringLiteral("SELECT cikkszam.cikkszam, cikkgyujto.gyujto, cikkgyujto.db FROM cikkszam INNER JOIN "
                       "cikkgyujto ON (cikkszam.cikkazon = cikkgyujto.cikkazon);"));
    recipes.open();
    QHash<int, double> used;
    for (int r = 0; r < recipes.rowCount(); ++r) {
        // Each recipe row adds the quantity sold times its per-item quantity to the raw material's
        // id; for example, 5 sold × 0.2 adds 1.0.
        const auto found = sold.constFind(FieldText(recipes.value(r, 0)).toCaseFolded());
        if (found != sold.constEnd())
            used[FieldInt(recipes.value(r, 1))] += found.value() * FieldFloat(recipes.value(r, 2));
    }

    auto rows = std::make_shared<MemoryReportSource>(
        QStringList{QStringLiteral("gyujto_kod"), QStringLiteral("gyujto_nev"), QStringLiteral("mennyiseg")});
    // With nothing consumed, the empty source keeps its three column names and the materials query
    // is skipped.
    if (used.isEmpty())
        return rows;
    Query materials(HelperConnection());
    // The loop below merges only consecutive rows whose code and name match case-insensitively, so
    // it relies on this ORDER BY to place equal pairs next to each other.
    materials.setSql(QStringLiteral("SELECT gyujto, gyujto_kod, gyujto_nev FROM gyujto ORDER BY gyujto_kod, gyujto_nev;"));
    materials.open();
    QString lastCode;
    QString lastName;
    double sum = 0;
    bool open = false;
    // Emits the group in progress; it is called when a new group starts and once after the loop,
    // and `open` stops an empty first group from being emitted.
    auto flush = [&] {
        if (open)
            rows->addRow({lastCode, lastName, sum});
    };
    for (int r = 0; r < materials.rowCount(); ++r) {
        const auto found = used.constFind(FieldInt(materials.value(r, 0)));
        if (found == used.constEnd())
            continue;
        const QString kod = FieldText(materials.value(r, 1));
        const QString nev = FieldText(materials.value(r, 2));
        // One row per code and name, as a grouping by them gives.
        if (open && kod.compare(lastCode, Qt::CaseInsensitive) == 0 && nev.compare(lastName, Qt::CaseInsensitive) == 0) {
            sum += found.value();
            continue;
        }
        flush();
        lastCode = kod;
        lastName = nev;
        // Example: ids 7 ("A1", "Liszt", 1.0) followed by 9 ("a1", "liszt", 0.5) give a single row
        // "A1", "Liszt", 1.5.
        sum = found.value();
        open = true;
    }
    flush();
    return rows;
}

// The old tables' file of the raw materials, whatever the case of its name.
QString OldGyujtoTable(const QString& folder)
{
    // The file name is matched case-insensitively and the first match wins; an empty result tells
    // InspectSarokFolder that there is no table.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(QStringLiteral("gyujto.db"), Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(f);
    return QString();
}

bool SameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the emptiness check stops two
    // missing paths from counting as the same folder.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The sibling's engine file: every change in one transaction.
void SendToEngine(const QString& folder, const std::vector<SarokQuantity>& rows)
{
    // Closer is declared before db, so it is destroyed after it, and CloseEngine runs on every
    // exit, including a throwing exec.
    struct Closer {
        ~Closer() { CloseEngine(kSarokConnection); }
    } closer;
    QSqlDatabase db = OpenEngine(folder, kSarokConnection);
    {
        Transaction transaction(db, Transaction::Immediate);
        Query q(db);
        // A code the sibling lacks matches no row and changes nothing.
        q.setSql(QStringLiteral("UPDATE gyujto SET db=db-:pmennyiseg WHERE gyujto_kod=:pkod;"));
        for (const SarokQuantity& row : rows) {
            q.bind(QStringLiteral("pmennyiseg"), row.mennyiseg);
            q.bind(QStringLiteral("pkod"), row.gyujto_kod);
            q.exec();
        }
        // The commit is reached only after every row has run, so an exec that throws leaves no
        // commit.
        transaction.commit();
    }
    // The handle is dropped here so that no QSqlDatabase copy is still alive when Closer closes
    // the connection.
    db = QSqlDatabase();
}

// The sibling's old table file: every matching record's stock changed where it lies. The
// file's bytes are kept first and put back when any change fails, so the table is changed
// whole or not at all. Throws SqlError with the reason.
void SendToOldTables(const QString& path, const std::vector<SarokQuantity>& rows)
{
    Paradox::Reader reader;
    if (!reader.Open(path))
        throw SqlError(reader.error());
    int code = -1;
    int stock = -1;
    for (int i = 0; i < reader.fields().size(); ++i) {
        const QString name = reader.fields()[i].name;
        if (name.compare(QStringLiteral("gyujto_kod"), Qt::CaseInsensitive) == 0)
            code = i;
        else if (name.compare(QStringLiteral("db"), Qt::CaseInsensitive) == 0)
            stock = i;
    }
    // Both fields are located by name without regard to case; if either is missing, nothing has
    // been written yet.
    if (code < 0 || stock < 0)
        throw SqlError(QStringLiteral("A gyujto táblában nincs gyujto_kod vagy db mező."));
    // Summed per exact code text, so a code that appears twice takes off its total once.
    QHash<QString, double> quantities;
    for (const SarokQuantity& row : rows)
        quantities[row.gyujto_kod] += row.mennyiseg;
    // A NULL stock stays NULL, as the statement of the engine form leaves it.
    std::vector<std::pair<int, double>> changes;
    QVariantList values;
    // `record` counts every record read, including those left unchanged, so it serves as the
    // record number for UpdateField.
    for (int record = 0; reader.Next(values); ++record) {
        const auto found = quantities.constFind(FieldText(values.value(code)));
        if (found != quantities.constEnd() && !values.value(stock).isNull())
            changes.emplace_back(record, values.value(stock).toDouble() - found.value());
    }
    // A read error is thrown before the file has been touched.
    if (!reader.error().isEmpty())
        throw SqlError(reader.error());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SqlError(file.errorString());
    // A snapshot of the whole file is taken before the first field update; it is written back if
    // any later update fails.
    const QByteArray before = file.readAll();
    file.close();
    for (const auto& [record, value] : changes) {
        const Paradox::UpdateResult result = Paradox::UpdateField(path, record, reader.fields()[stock].name, value);
        if (!result.done) {
            QFile restore(path);
            // If the restore also fails, its error is appended to the update's reason.
            if (!restore.open(QIODevice::WriteOnly | QIODevice::Truncate) || restore.write(before) != before.size())
                throw SqlError(result.reason + QStringLiteral(" A tábla visszaállítása sem sikerült: ") +
                               restore.errorString());
            throw SqlError(result.reason);
        }
    }
}

}  // namespace

void PrepareConsumption()
{
    // After this, the `kuldve='N'` filter of UnclosedConsumption also catches orders that were
    // never marked.
    ExecSql(QStringLiteral("UPDATE rendeles SET kuldve='N' WHERE kuldve IS NULL;"));
}

std::shared_ptr<MemoryReportSource> UnclosedConsumption()
{
    Query lines(HelperConnection());
    lines.setSql(kOrderLines +
                 QStringLiteral("WHERE (rendeles.kuldve='N') AND (rendeles.storno = 'N') AND (rendeles.kiadva='I');"));
    return Consumption(lines);
}

std::shared_ptr<MemoryReportSource> PeriodConsumption(const QDate& from, const QDate& to)
{
    Query lines(HelperConnection());
    // The period filter ignores `kuldve`, and BETWEEN includes both end dates.
    lines.setSql(kOrderLines + QStringLiteral("WHERE (rendeles.datum BETWEEN :d1 AND :d2) AND (rendeles.storno = 'N') AND "
                                              "(rendeles.kiadva='I');"));
    lines.bind(QStringLiteral("d1"), from);
    lines.bind(QStringLiteral("d2"), to);
    return Consumption(lines);
}

void CloseConsumption()
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    // Every order row is marked, not only those that were counted.
    ExecSql(QStringLiteral("UPDATE rendeles SET kuldve='I';"));
    transaction.commit();
}

bool SarokSendOffered(const QString& folder)
{
    // Only checks that the folder exists; the full checks run in InspectSarokFolder when the send
    // starts.
    return !folder.trimmed().isEmpty() && QFileInfo(folder).isDir();
}

SarokFolder InspectSarokFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {SarokForm::Unusable, QStringLiteral("Nincs megadva a Sarok adatbázis mappája.")};
    const QFileInfo info(folder);
    if (!info.exists())
        return {SarokForm::Unusable, QStringLiteral("A Sarok adatbázis mappája nem létezik: ") + folder};
    if (!info.isDir())
        return {SarokForm::Unusable, QStringLiteral("A Sarok adatbázis nem mappa, hanem fájl: ") + folder};
    // Refuses a target that resolves to our own database folder, which would take the consumption
    // off our own stock.
    const QString own = EngineFolder(EngineConnection(HelperConnection()));
    if (SameFolder(folder, own))
        return {SarokForm::Unusable, QStringLiteral("A Sarok adatbázis mappája a saját adatbázisunk: ") + folder};
    // When the folder holds both forms, the engine file is chosen.
    if (QFileInfo(DatabaseFile(folder)).isFile())
        return {SarokForm::Engine, QString()};
    if (!OldGyujtoTable(folder).isEmpty())
        return {SarokForm::OldTables, QString()};
    return {SarokForm::Unusable, QStringLiteral("A Sarok mappában nincs gyujto tábla: ") + folder};
}

SendResult SendConsumption(const QString& folder)
{
    const SarokFolder target = InspectSarokFolder(folder);
    if (target.form == SarokForm::Unusable)
        return {false, 0, target.problem};
    // Set only after the sibling's change has succeeded, so the outer catch can tell whether the
    // sibling already changed.
    bool siblingChanged = false;
    try {
        Transaction own(EngineConnection(HelperConnection()), Transaction::Immediate);
        std::vector<SarokQuantity> rows;
        const std::shared_ptr<MemoryReportSource> consumption = UnclosedConsumption();
        for (int r = 0; r < consumption->rowCount(); ++r)
            rows.push_back({FieldText(consumption->value(r, 0)), FieldFloat(consumption->value(r, 2))});
        try {
            if (target.form == SarokForm::Engine)
                SendToEngine(folder, rows);
            else
                SendToOldTables(OldGyujtoTable(folder), rows);
        } catch (const SqlError& e) {
            // The early return unwinds `own` without a commit, so our orders stay unmarked.
            return {false, 0,
                    QStringLiteral("A Sarok adatbázis frissítése nem sikerült, semmi sem változott: ") + e.message()};
        }
        siblingChanged = true;
        // The same marking as CloseConsumption, but inside the transaction that has been held
        // since the rows were read.
        ExecSql(QStringLiteral("UPDATE rendeles SET kuldve='I';"));
        own.commit();
        return {true, int(rows.size()), QString()};
    } catch (const SqlError& e) {
        if (siblingChanged)
            return {false, 0,
                    QStringLiteral("A Sarok adatbázis frissült, de a rendelések lezárása nem sikerült: ") + e.message()};
        return {false, 0, QStringLiteral("A küldés nem sikerült, semmi sem változott: ") + e.message()};
    }
}

void StartStockCount()
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    // Any material left untouched by the count gets its current stock back when the count is
    // applied.
    ExecSql(QStringLiteral("UPDATE gyujto SET ujdb = db;"));
    transaction.commit();
}

bool StockCountSortable(const QString& field)
{
    static const QStringList fields{QStringLiteral("gyujto_kod"), QStringLiteral("gyujto_nev"), QStringLiteral("db"),
                                    QStringLiteral("ujdb")};
    return fields.contains(field);
}

QString StockCountSql(const QString& sortField)
{
    // Only the four listed names are placed into the SQL, and any other name falls back to
    // gyujto_kod; gyujto.gyujto breaks ties between rows with equal sort values.
    const QString order = StockCountSortable(sortField) ? sortField : QStringLiteral("gyujto_kod");
    return QStringLiteral(
               "SELECT gyujto.gyujto, gyujto.gyujto_kod, gyujto.gyujto_nev, mert.mert_nev, gyujto.db, "
               "gyujto.ujdb\nFROM gyujto LEFT OUTER JOIN mert ON (gyujto.mert = mert.mert)\nORDER BY gyujto.") +
           order + QStringLiteral(", gyujto.gyujto;");
}

QString SetCountedStock(int gyujto, const QVariant& ujdb)
{
    // An invalid or null value skips the range check and stores NULL.
    const bool empty = !ujdb.isValid() || ujdb.isNull();
    if (!empty)
        if (const QString refusal = StockValueRefusal(ujdb.toDouble()); !refusal.isEmpty())
            return refusal;
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE gyujto SET ujdb = :pujdb WHERE gyujto = :pgyujto;"));
    q.bind(QStringLiteral("pujdb"), empty ? QVariant() : QVariant(ujdb.toDouble()));
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.exec();
    return QString();
}

void ApplyStockCount()
{
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    // Rows whose count was set to NULL through SetCountedStock keep their stock.
    ExecSql(QStringLiteral("UPDATE gyujto SET db = ujdb WHERE ujdb IS NOT NULL;"));
    transaction.commit();
}

QStringList ComposeStockCountText(const Query& rows)
{
    // Each row is 5 + 15 + 7 + 7 + 7 = 41 characters: code, name, current stock, counted stock and
    // difference.
    const int w = StockTextWidth();
    QStringList lines;
    lines << QString() << QString() << CenterText(Beall.TulajNev, w) << CenterText(Beall.TulajCim, w)
          << CenterText(Beall.TulajTelefon, w) << QString();
    lines << CenterText(QStringLiteral("Készletek frissítése"), w) << QString() << QString();
    lines << QStringLiteral("kód  név        klt.most új klt  eltér");
    const QString mask = QStringLiteral("######0.00");
    const int code = rows.fieldIndex(QStringLiteral("gyujto_kod"));
    const int name = rows.fieldIndex(QStringLiteral("gyujto_nev"));
    const int now = rows.fieldIndex(QStringLiteral("db"));
    const int counted = rows.fieldIndex(QStringLiteral("ujdb"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double a = FieldFloat(rows.value(r, now));
        const double b = FieldFloat(rows.value(r, counted));
        // The difference is the current stock minus the counted one: 10 now and 8 counted gives
        // 2.00.
        lines << PadRight(rows.value(r, code), 5) + PadRight(rows.value(r, name), 15) + PadLeft(FormatFloat(mask, a), 7) +
                     PadLeft(FormatFloat(mask, b), 7) + PadLeft(FormatFloat(mask, a - b), 7);
    }
    lines << QString() << QString() << FormatDateTimeMask(QStringLiteral("yyyy.mmmm.dd hh:mm:ss"), Clock::Now()) << QString()
          << BannerLine();
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

QString CostReportSql()
{
    // The LEFT JOINs keep items that have no recipe, with an empty bekerules. ORDER BY 3,1 sorts
    // by category and then code, which the category groups of TqrBekerules rely on.
    return QStringLiteral(
        "SELECT cikkszam.cikkszam AS cikkszam, cikkszam.cikkszam_nev AS cikkszam_nev, cikkszam.tipus AS "
        "kategoria, cikkszam.ar AS ar, SUM(gyujto.ar*cikkgyujto.db) AS bekerules FROM cikkszam LEFT "
        "OUTER JOIN cikkgyujto ON (cikkszam.cikkazon=cikkgyujto.cikkazon) LEFT OUTER JOIN gyujto ON "
        "(cikkgyujto.gyujto=gyujto.gyujto) GROUP BY cikkszam.cikkszam,cikkszam.cikkszam_nev,"
        "cikkszam.tipus,cikkszam.ar ORDER BY 3,1;");
}

double Haszon(const QVariant& bekerules, const QVariant& ar)
{
    const double price = FieldFloat(ar);
    // A zero price would divide by zero, so the margin is 0 in that case.
    if (price == 0)
        return 0;
    // Example: a cost of 80 against a price of 100 gives |−20/100| × 100 = 20, and a cost of 120
    // also gives 20.
    return std::abs((FieldFloat(bekerules) - price) / price) * 100;
}

namespace {
using namespace StockReport;
}  // namespace

ReportDefinition TqrAlapanyagFogy(std::shared_ptr<const ReportSource> rows, const QDate& from, const QDate& to)
{
    ReportDefinition r;
    r.title = QStringLiteral("Számított alapanyag fogyás");
    r.page = {0, 0, 2, 2, 2, 2};
    r.source = std::move(rows);
    const double w = Width;
    const double numW = 20;
    // The name column starts at 16 with width w − 17 − numW, so it ends at w − 1 − numW, exactly
    // where the quantity column begins; the quantity column then ends at w − 1.
    const ReportColumn columns[] = {
        {"lbKod", "kód", "fdKod", "gyujto_kod", 1, 15, Qt::AlignLeft, QString(), Plain8u},
        {"lbGyujto", "gyűjtő", "fdNev", "gyujto_nev", 16, w - 17 - numW, Qt::AlignLeft, QString(), Plain8u},
        {"lbMennyiseg", "mennyiség", "fdMennyiseg", "mennyiseg", w - 1 - numW, numW, Qt::AlignRight,
         QStringLiteral("########0.00"), Plain8u},
    };

    ReportBand& head = r.pageHeader;
    head.addFrame(QStringLiteral("shKeret"), QRectF(0, 0, w, 14.5));
    head.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.5, w - 2, 4.5), QStringLiteral("Számított alapanyag fogyás"))
        .setFont(Bold10);
    head.addLabel(QStringLiteral("lbIdoszak"), QRectF(1, 5.5, w - 2, 3.5), PeriodText(from, to)).setFont(Plain8);
    AddColumnCaptions(head, columns, w, 10.5, 3.2, Italic7);
    head.height = 15;

    ReportBand& d = r.detail;
    d.height = 4;
    AddColumnFields(d, columns, w, 0.2, 3.5);

    ReportBand& s = r.summary;
    s.height = 5.5;
    // Sums mennyiseg over every row of the source.
    s.addExpression(QStringLiteral("exOsszesen"), QRectF(0, 0.5, w, 4),
                    QStringLiteral("'Összesen: '+FORMATNUMERIC('### ### ##0.00',SUM(Qry.mennyiseg))"))
        .setFont(Plain8)
        .alignRight()
        .setFramed();
    AddReportFooter(r, QStringLiteral("qrAlapanyagFogy"), 5);
    return r;
}

ReportDefinition TqrBekerules(std::shared_ptr<const ReportSource> rows)
{
    ReportDefinition r;
    r.title = QStringLiteral("Bekerülés számítás");
    r.page = {0, 0, 2, 2, 2, 2};
    r.source = std::move(rows);
    r.calculatedFields = QStringList{QStringLiteral("haszon")};
    // haszon is not a column of CostReportSql, so it is computed for each row from bekerules and
    // ar.
    r.calculate = [](ReportRow& row) {
        row.setValue(QStringLiteral("haszon"),
                     Haszon(row.value(QStringLiteral("bekerules")), row.value(QStringLiteral("ar"))));
    };
    const double w = Width;
    const double numW = 18;
    // The three 18-wide figure columns fill the right end, and x1 = w − 54 is where the first of
    // them starts.
    const double x1 = w - 3 * numW;
    const QString money = QStringLiteral("### ### ##0");
    // The item's code and name stand on the row's first line, its figures on the second.
    const ReportColumn figures[] = {
        {"lbTermek", "Termék", nullptr, nullptr, 0, x1},
        {"lbEladAr", "elad.ár", "fdAr", "ar", x1, numW, Qt::AlignRight, money, Plain8},
        {"lbBekerules", "bekerülés", "fdBekerules", "bekerules", x1 + numW, numW, Qt::AlignRight, money, Plain8},
        {"lbHaszon", "haszon %", "fdHaszon", "haszon", x1 + 2 * numW, numW, Qt::AlignRight, QStringLiteral("### ### ##0.00"),
         Plain8},
    };

    ReportBand& head = r.pageHeader;
    head.addFrame(QStringLiteral("shKeret"), QRectF(0, 0, w, 10));
    head.addLabel(QStringLiteral("lbCim"), QRectF(1, 0.5, w - 2, 4.5), QStringLiteral("Bekerülés számítás")).setFont(Bold10);
    head.addStamp(QStringLiteral("stIdo"), QRectF(1, 5.5, w - 2, 3.5), QStringLiteral("yyyy.mm.dd hh:nn:ss")).setFont(Plain8);
    AddColumnCaptions(head, figures, w, 10.5, 3.2, Italic7);
    head.height = 14;

    // The groups break on kategoria, so each category must come in one run, as ORDER BY 3
    // provides.
    ReportGroup& g = r.addGroup(QStringLiteral("Qry.kategoria"));
    g.header.height = 5;
    g.header.addField(QStringLiteral("fdKategoria"), QRectF(0, 0.5, w, 4), QStringLiteral("kategoria")).setFont(Bold8u);
    g.footer.height = 5;
    g.footer.addExpression(QStringLiteral("exCsoport"), QRectF(0, 0.5, w, 4), QStringLiteral("'Összesen: '+ COUNT+' tétel'"))
        .setFont(Plain8)
        .alignRight()
        .setFramed();

    ReportBand& d = r.detail;
    // Eight units tall: code and name on a line at 0.2, the figures on a line at 4.
    d.height = 8;
    d.addField(QStringLiteral("fdCikkszam"), QRectF(0, 0.2, 14, 3.5), QStringLiteral("cikkszam")).setFont(Plain8);
    d.addField(QStringLiteral("fdNev"), QRectF(15, 0.2, w - 15, 3.5), QStringLiteral("cikkszam_nev")).setFont(Plain8);
    AddColumnFields(d, figures, w, 4, 3.5);

    ReportBand& s = r.summary;
    s.height = 5.5;
    s.addExpression(QStringLiteral("exOsszesen"), QRectF(0, 0.5, w, 4), QStringLiteral("'Összesen: '+ COUNT+' tétel'"))
        .setFont(Plain8)
        .alignRight()
        .setFramed();
    AddReportFooter(r, QStringLiteral("qrBekerules"), 5);
    return r;
}
