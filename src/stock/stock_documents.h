#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// Goods receipts ("B") and write-offs ("S"): their headers and lines, booking into stock
// with the weighted purchase price, reversal, and the printout. No widgets; statements run
// on the helpers' connection (HelperConnection()) and SqlError reaches the caller.
//
// Every step that changes a document reads its flags afresh inside its own write
// transaction, so a window that shows an older state (another workstation booked the
// document meanwhile) never books it twice nor changes the lines of a booked one.

namespace DocumentText {
inline const QString Receipt = QStringLiteral("B");
inline const QString WriteOff = QStringLiteral("S");
inline const QString AskReverse = QStringLiteral("Valóban sztornózzam a bevétet?");
inline const QString AskMoreLines = QStringLiteral("Van még új sor?");
inline const QString Question = QStringLiteral("Kérdés");
inline const QString AlreadyBooked = QStringLiteral("A bizonylat már könyvelve van.");
inline const QString NotBooked = QStringLiteral("A bizonylat nincs könyvelve.");
inline const QString AlreadyReversed = QStringLiteral("A bizonylat már sztornózva van.");
inline const QString Gone = QStringLiteral("A bizonylat nem található.");
inline const QString LineGone = QStringLiteral("A sor nem található.");
}  // namespace DocumentText

struct StockDocument {
    int mozgas = -1;
    QDate datum;
    QString ugyfel;
    bool konyvelve = false;
    bool storno = false;
    QString prntip;
    int mozgaz = 0;
    QVariant ar;  // NULL after the last line was deleted
};

struct StockLine {
    int sor = 0;
    int gyujto = 0;
    double db = 0;
    double ar = 0;
    QString gyujto_nev;  // looked up over every raw material, deleted ones too
};

std::optional<StockDocument> ReadDocument(int mozgas);
std::vector<StockLine> ReadDocumentLines(int mozgas);

// The number the next document of the type would get (the highest plus one, 1 for the
// first). Shown in the header dialog; the insert takes it again inside its transaction.
int NextDocumentNumber(const QString& prntip);

// Stores a new open document; its id and number are taken inside the insert's write
// transaction, so two workstations never share one.
StockDocument CreateDocument(const QString& prntip, const QDate& datum, const QString& ugyfel);
// The header's date and partner (any state).
void UpdateDocumentHeader(int mozgas, const QDate& datum, const QString& ugyfel);

// The document's total as the total query gives it: NULL without lines.
QVariant DocumentTotal(int mozgas);

// How a change of a document ended: an empty refusal when it was done.
struct DocumentStep {
    bool done = false;
    QString refusal;
};

// Line steps; each refuses a document that is booked (or gone) by now, a quantity or
// price that is negative or huge, and recomputes and stores the total.
DocumentStep AddDocumentLine(int mozgas, int gyujto, double db, double ar);
DocumentStep EditDocumentLine(int mozgas, int sor, int gyujto, double db, double ar);
// Deletes the line and renumbers the rest 1, 2, ... in their order.
DocumentStep DeleteDocumentLine(int mozgas, int sor);

// Booking: the flag and every raw material's stock and price in one transaction. A
// receipt adds to the stock with the weighted price; any other kind takes off. Lines of
// raw materials marked deleted (or gone) are skipped.
DocumentStep BookDocument(int mozgas);
// Reversal of a booked document: a receipt taken off, a write-off put back; the price
// stays. One transaction.
DocumentStep ReverseDocument(int mozgas);

// The purchase price after a receipt of q at p on a stock of s at price P:
// (s*P + q*p) / (s + q), 0 when s + q is 0 or the result is no finite number.
double WeightedPrice(double stock, double price, double quantity, double unitPrice);

// The printout "Bevétjegy" / "Selejtezés" for the receipt printer.
QStringList ComposeDocumentText(const StockDocument& document, const std::vector<StockLine>& lines);

// The partners used before, for the header dialog's list.
QString PartnerListSql();
