/*
 * Manages stock documents (`mozgas`) and their numbered lines (`mozgas_sorok`), and books or
 * reverses them against the raw materials' stock and price. Every change to a document goes
 * through OnDocument, which opens a write transaction, rereads the document's flags as stored now
 * and commits only when the step reports done. Lines can change only while the document is
 * unbooked, and each change also restores its stored total. Booking needs an unbooked document;
 * reversing needs a booked, unreversed one. A receipt adds quantities and reweights the price; any
 * other type subtracts them. Refusals come back as DocumentStep text, and nothing here catches
 * SqlError.
 */
#include "stock/stock_documents.h"

#include <cmath>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "stock/stock_common.h"

namespace {

DocumentStep Refused(const QString& text)
{
    return {false, text};
}

DocumentStep Done()
{
    return {true, QString()};
}

// The quantity is checked first, so when both values are bad, the quantity's message is shown.
QString LineRefusal(double db, double ar)
{
    if (QString refusal = StockValueRefusal(db); !refusal.isEmpty())
        return refusal;
    return StockValueRefusal(ar);
}

void StoreTotal(int mozgas)
{
    // DocumentTotal is NULL for a document without lines, so the stored total becomes NULL rather
    // than 0 once the last line is deleted.
    const QVariant total = DocumentTotal(mozgas);
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE mozgas SET ar = :par WHERE mozgas = :pmozgas;"));
    q.bind(QStringLiteral("par"), total.isNull() ? QVariant() : QVariant(FieldFloat(total)));
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.exec();
}

QString OpenRefusal(const StockDocument& document)
{
    // An open document is one not yet booked; a booked one refuses both line changes and a second
    // booking.
    return document.konyvelve ? DocumentText::AlreadyBooked : QString();
}

QString BookedRefusal(const StockDocument& document)
{
    // A reversal needs a booked document, and only one reversal is allowed.
    if (!document.konyvelve)
        return DocumentText::NotBooked;
    return document.storno ? DocumentText::AlreadyReversed : QString();
}

// Runs a step on a document inside one write transaction, on the flags as stored now:
// refused when the document is gone or `refusal` gives a reason, committed when done.
template <class Step>
DocumentStep OnDocument(int mozgas, QString (*refusal)(const StockDocument&), Step&& step)
{
    // Rereading inside the transaction means that a document booked or deleted elsewhere since it
    // was shown is refused here rather than changed.
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    const std::optional<StockDocument> document = ReadDocument(mozgas);
    if (!document)
        return Refused(DocumentText::Gone);
    if (const QString reason = refusal(*document); !reason.isEmpty())
        return Refused(reason);
    DocumentStep result = std::forward<Step>(step)(*document);
    if (result.done)
        transaction.commit();
    return result;
}

// A change of an open document's lines; the document's total follows it.
template <class Step>
DocumentStep OnOpenDocument(int mozgas, Step&& step)
{
    return OnDocument(mozgas, OpenRefusal, [&](const StockDocument& document) {
        DocumentStep result = std::forward<Step>(step)(document);
        // The total is recomputed inside the same transaction after the line change, so it is
        // committed together with that change.
        if (result.done)
            StoreTotal(mozgas);
        return result;
    });
}

// A line written with this quantity and price, both checked before anything is read.
template <class Step>
DocumentStep OnLineValues(int mozgas, double db, double ar, Step&& step)
{
    // The values are checked before the transaction opens, so bad values never read the document.
    if (const QString refusal = LineRefusal(db, ar); !refusal.isEmpty())
        return Refused(refusal);
    return OnOpenDocument(mozgas, std::forward<Step>(step));
}

void BindLine(Query& q, int mozgas, int sor, int gyujto, double db, double ar)
{
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.bind(QStringLiteral("psor"), sor);
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.bind(QStringLiteral("pdb"), db);
    q.bind(QStringLiteral("par"), ar);
}

// A raw material's current stock and price, the pair that booking reads and writes.
struct Material {
    double db = 0;
    double ar = 0;
};

// The raw material as booking sees it: not deleted.
std::optional<Material> ReadLiveMaterial(int gyujto)
{
    Query q(HelperConnection());
    // Deleted raw materials give nullopt, so MoveMaterials leaves their stock as it is.
    q.setSql(QStringLiteral("SELECT db, ar FROM gyujto WHERE (gyujto = :pgyujto) AND (torolve = 'N');"));
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.open();
    if (!q.first())
        return std::nullopt;
    return Material{FieldFloat(q.value(0)), FieldFloat(q.value(1))};
}

void StoreMaterial(int gyujto, double db, double ar)
{
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE gyujto SET db = :pdb, ar = :par WHERE gyujto = :pgyujto;"));
    q.bind(QStringLiteral("pdb"), db);
    q.bind(QStringLiteral("par"), ar);
    q.bind(QStringLiteral("pgyujto"), gyujto);
    q.exec();
}

void SetFlag(int mozgas, const QString& flag)
{
    // The flag name is spliced into the SQL; the callers here pass only konyvelve or storno.
    ExecSql(QStringLiteral("UPDATE mozgas SET ") + flag + QStringLiteral("='I' WHERE mozgas = ") + SqlInt(mozgas) +
            QStringLiteral(";"));
}

// Moves the raw material of each line (the deleted ones stay as they are) to the stock
// and price `move` gives for it.
template <class Move>
void MoveMaterials(int mozgas, Move&& move)
{
    // Lines are handled one at a time, with a fresh read for each. Two lines of the same raw
    // material both apply, and the second sees the first's result.
    for (const StockLine& line : ReadDocumentLines(mozgas)) {
        if (const std::optional<Material> m = ReadLiveMaterial(line.gyujto)) {
            const Material moved = move(*m, line);
            StoreMaterial(line.gyujto, moved.db, moved.ar);
        }
    }
}

}  // namespace

std::optional<StockDocument> ReadDocument(int mozgas)
{
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("SELECT mozgas,datum,ugyfel,konyvelve,storno,prntip,mozgaz,ar FROM mozgas "
                       "WHERE mozgas = :pmozgas;"));
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.open();
    if (!q.first())
        return std::nullopt;
    StockDocument d;
    d.mozgas = FieldInt(q.value(QStringLiteral("mozgas")));
    d.datum = FieldDate(q.value(QStringLiteral("datum")));
    d.ugyfel = FieldText(q.value(QStringLiteral("ugyfel")));
    d.konyvelve = IsYes(q.value(QStringLiteral("konyvelve")));
    d.storno = IsYes(q.value(QStringLiteral("storno")));
    d.prntip = FieldText(q.value(QStringLiteral("prntip")));
    d.mozgaz = FieldInt(q.value(QStringLiteral("mozgaz")));
    // ar stays a QVariant because the stored total can be NULL.
    d.ar = q.value(QStringLiteral("ar"));
    return d;
}

std::vector<StockLine> ReadDocumentLines(int mozgas)
{
    Query q(HelperConnection());
    // The outer join keeps lines whose raw-material row is missing. Ordering by sor is what the
    // renumbering in DeleteDocumentLine depends on.
    q.setSql(
        QStringLiteral("SELECT mozgas_sorok.sor, mozgas_sorok.gyujto, mozgas_sorok.db, mozgas_sorok.ar, "
                       "gyujto.gyujto_nev FROM mozgas_sorok LEFT OUTER JOIN gyujto ON "
                       "(mozgas_sorok.gyujto = gyujto.gyujto) WHERE mozgas_sorok.mozgas = :pmozgas "
                       "ORDER BY mozgas_sorok.sor;"));
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.open();
    std::vector<StockLine> lines;
    for (bool more = q.first(); more; more = q.next())
        lines.push_back({FieldInt(q.value(0)), FieldInt(q.value(1)), FieldFloat(q.value(2)), FieldFloat(q.value(3)),
                         FieldText(q.value(4))});
    return lines;
}

int NextDocumentNumber(const QString& prntip)
{
    // Numbers run separately for each document type: the highest mozgaz of that prntip plus one.
    // The 0 passed as fallback makes the first document of a type number 1.
    return QueryInt(QStringLiteral("SELECT MAX(mozgaz) AS maxazon FROM mozgas WHERE prntip=") + SqlQuoted(prntip) +
                        QStringLiteral(";"),
                    0) +
           1;
}

StockDocument CreateDocument(const QString& prntip, const QDate& datum, const QString& ugyfel)
{
    // The internal id and the per-type number are both taken and inserted within this one write
    // transaction.
    Transaction transaction(EngineConnection(HelperConnection()), Transaction::Immediate);
    StockDocument d;
    d.mozgas = NextId(QStringLiteral("mozgas"));
    d.mozgaz = NextDocumentNumber(prntip);
    d.datum = datum;
    d.ugyfel = ugyfel;
    d.prntip = prntip;
    d.ar = 0.0;
    Query q(HelperConnection());
    q.setSql(
        QStringLiteral("INSERT INTO mozgas (mozgas,datum,ugyfel,konyvelve,storno,prntip,mozgaz,ar) "
                       "VALUES (:pmozgas,:pdatum,:pugyfel,'N','N',:pprntip,:pmozgaz,0);"));
    q.bind(QStringLiteral("pmozgas"), d.mozgas);
    q.bind(QStringLiteral("pdatum"), datum);
    q.bind(QStringLiteral("pugyfel"), ugyfel);
    q.bind(QStringLiteral("pprntip"), prntip);
    q.bind(QStringLiteral("pmozgaz"), d.mozgaz);
    q.exec();
    transaction.commit();
    return d;
}

void UpdateDocumentHeader(int mozgas, const QDate& datum, const QString& ugyfel)
{
    // There is no flag check here, so the header can be changed on a booked document too; the
    // lines are not touched.
    Query q(HelperConnection());
    q.setSql(QStringLiteral("UPDATE mozgas SET datum = :pdatum, ugyfel = :pugyfel WHERE mozgas = :pmozgas;"));
    q.bind(QStringLiteral("pdatum"), datum);
    q.bind(QStringLiteral("pugyfel"), ugyfel);
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.exec();
}

QVariant DocumentTotal(int mozgas)
{
    Query q(HelperConnection());
    // The inner join gives no row for a document without lines, and an invalid QVariant is then
    // returned.
    q.setSql(
        QStringLiteral("SELECT mozgas.mozgas, SUM(mozgas_sorok.db * mozgas_sorok.ar) AS osszar FROM mozgas "
                       "INNER JOIN mozgas_sorok ON (mozgas.mozgas = mozgas_sorok.mozgas) WHERE mozgas.mozgas = "
                       ":pmozgas GROUP BY mozgas.mozgas ORDER BY mozgas.mozgas;"));
    q.bind(QStringLiteral("pmozgas"), mozgas);
    q.open();
    return q.first() ? q.value(QStringLiteral("osszar")) : QVariant();
}

DocumentStep AddDocumentLine(int mozgas, int gyujto, double db, double ar)
{
    return OnLineValues(mozgas, db, ar, [&](const StockDocument&) {
        // The next line number is the highest plus one (1 for an empty document), taken inside the
        // document's transaction.
        const int sor = QueryInt(QStringLiteral("SELECT MAX(sor) FROM mozgas_sorok WHERE mozgas = ") + SqlInt(mozgas) +
                                     QStringLiteral(";"),
                                 0) +
                        1;
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("INSERT INTO mozgas_sorok (mozgas,sor,gyujto,db,ar) VALUES (:pmozgas,:psor,:pgyujto,"
                           ":pdb,:par);"));
        BindLine(q, mozgas, sor, gyujto, db, ar);
        q.exec();
        return Done();
    });
}

DocumentStep EditDocumentLine(int mozgas, int sor, int gyujto, double db, double ar)
{
    return OnLineValues(mozgas, db, ar, [&](const StockDocument&) {
        Query q(HelperConnection());
        q.setSql(
            QStringLiteral("UPDATE mozgas_sorok SET gyujto = :pgyujto, db = :pdb, ar = :par "
                           "WHERE (mozgas = :pmozgas) AND (sor = :psor);"));
        BindLine(q, mozgas, sor, gyujto, db, ar);
        q.exec();
        // A missing line reports LineGone; since the step is not done, neither the total nor the
        // transaction is committed.
        return q.numRowsAffected() > 0 ? Done() : Refused(DocumentText::LineGone);
    });
}

DocumentStep DeleteDocumentLine(int mozgas, int sor)
{
    return OnOpenDocument(mozgas, [&](const StockDocument&) {
        Query q(HelperConnection());
        q.setSql(QStringLiteral("DELETE FROM mozgas_sorok WHERE (mozgas = :pmozgas) AND (sor = :psor);"));
        q.bind(QStringLiteral("pmozgas"), mozgas);
        q.bind(QStringLiteral("psor"), sor);
        q.exec();
        if (q.numRowsAffected() == 0)
            return Refused(DocumentText::LineGone);
        // Renumbered upwards in order: each line moves to a number already freed.
        int next = 0;
        for (const StockLine& line : ReadDocumentLines(mozgas)) {
            ++next;
            if (line.sor == next)
                continue;
            Query move(HelperConnection());
            move.setSql(QStringLiteral("UPDATE mozgas_sorok SET sor = :pnew WHERE (mozgas = :pmozgas) AND (sor = :pold);"));
            move.bind(QStringLiteral("pnew"), next);
            move.bind(QStringLiteral("pmozgas"), mozgas);
            move.bind(QStringLiteral("pold"), line.sor);
            move.exec();
        }
        return Done();
    });
}

double WeightedPrice(double stock, double price, double quantity, double unitPrice)
{
    // For example, a stock of 10 at 100 plus 5 received at 130 gives (1000 + 650) / 15 = 110. A
    // total of 0, such as a stock of -5 receiving 5, gives a price of 0 instead of dividing by
    // zero.
    const double total = stock + quantity;
    if (total == 0)
        return 0;
    const double result = (stock * price + quantity * unitPrice) / total;
    // Products too large for a double fall back to 0 as well.
    return std::isfinite(result) ? result : 0;
}

DocumentStep BookDocument(int mozgas)
{
    return OnDocument(mozgas, OpenRefusal, [&](const StockDocument& document) {
        // The flag is set and the materials are moved inside the same transaction.
        SetFlag(mozgas, QStringLiteral("konyvelve"));
        // Only the receipt type adds stock and reweights the price; every other type subtracts the
        // quantity and keeps the price.
        const bool receipt = document.prntip == DocumentText::Receipt;
        MoveMaterials(mozgas, [&](const Material& m, const StockLine& line) {
            if (receipt)
                return Material{m.db + line.db, WeightedPrice(m.db, m.ar, line.db, line.ar)};
            return Material{m.db - line.db, m.ar};
        });
        return Done();
    });
}

DocumentStep ReverseDocument(int mozgas)
{
    return OnDocument(mozgas, BookedRefusal, [&](const StockDocument& document) {
        SetFlag(mozgas, QStringLiteral("storno"));
        const bool receipt = document.prntip == DocumentText::Receipt;
        MoveMaterials(mozgas, [&](const Material& m, const StockLine& line) {
            // The quantity movement is undone, but the price is not. A stock of 15 at 110, after
            // receiving 5 at 130, goes back to 10 and stays at 110.
            return Material{receipt ? m.db - line.db : m.db + line.db, m.ar};
        });
        return Done();
    });
}

QStringList ComposeDocumentText(const StockDocument& document, const std::vector<StockLine>& lines)
{
    const int w = StockTextWidth();
    const bool receipt = document.prntip == DocumentText::Receipt;
    QStringList out;
    out << QString() << QString() << CenterText(Beall.TulajNev, w) << CenterText(Beall.TulajCim, w)
        << CenterText(Beall.TulajTelefon, w) << QString();
    out << CenterText(receipt ? QStringLiteral("Bevétjegy") : QStringLiteral("Selejtezés"), w) << QString() << QString();
    out << QStringLiteral("bizonylat:  ") + FormatFloat(QStringLiteral("00000"), document.mozgaz) +
               QStringLiteral("    dátum:  ") + FormatDateMask(QStringLiteral("yyyy.mm.dd"), document.datum);
    // Only a receipt prints the client line.
    if (receipt)
        out << QStringLiteral("ügyfél:     ") + PadRight(document.ugyfel, 30);
    out << QString();
    double total = 0;
    for (const StockLine& line : lines) {
        // The line values and the total are computed from the lines passed in, not from the
        // document's stored ar.
        const double value = line.db * line.ar;
        // Each line is the line number in two digits, the name in 15 columns, then the quantity,
        // price and value right-aligned in 7 columns each: 39 characters in all.
        out << FormatFloat(QStringLiteral("00"), line.sor) + QLatin1Char(' ') + PadRight(line.gyujto_nev, 15) +
                   PadLeft(GeneralNumber(line.db), 7) + PadLeft(GeneralNumber(line.ar), 7) + PadLeft(GeneralNumber(value), 7);
        total += value;
    }
    out << QString() << QStringLiteral("Összesen:") + PadLeft(GeneralNumber(total), 30);
    out << QString() << FormatDateTimeMask(QStringLiteral("yyyy.mmmm.dd hh:mm:ss"), Clock::Now()) << QString();
    out << BannerLine();
    for (int i = 0; i < 6; ++i)
        out << QString();
    return out;
}

QString PartnerListSql()
{
    // GROUP BY gives each client text once, in order, including an empty or NULL one if any
    // document has it.
    return QStringLiteral("SELECT ugyfel FROM mozgas GROUP BY ugyfel ORDER BY ugyfel;");
}
