/*
 * Exercises the stock document layer directly, without windows: a document is created, lines are
 * added, edited or deleted while it is open, then it is booked and may be reversed. Each step
 * returns a DocumentStep whose done flag or refusal text the tests check. Materials come from the
 * fixture's AddGyujto, and their stock and weighted price are read back with Stock and Price after
 * each step. The last test composes the text rows of a receipt and a write-off printout and
 * compares them row by row.
 */
#include "stock/stock_documents.h"
#include "foundation/engine/sql_error.h"
#include "printing/print_text_window.h"
#include "printing/printer_profile.h"
#include "printing/raw_text.h"
#include "scripted_responder.h"
#include "stock_fixture.h"

using StockDocumentsTest = StockTest;

namespace {

// Every receipt here carries the same date; callers that only need an open receipt rely on the
// default partner.
StockDocument Receipt(const QString& partner = QStringLiteral("Metró Kft."))
{
    return CreateDocument(DocumentText::Receipt, QDate(2024, 3, 14), partner);
}

}  // namespace

TEST_F(StockDocumentsTest, ReceiptAndWriteOffAreNumberedApartFromOne)
{
    EXPECT_EQ(NextDocumentNumber("B"), 1);
    const StockDocument b1 = Receipt();
    const StockDocument s1 = CreateDocument(DocumentText::WriteOff, QDate(2024, 3, 14), QString());
    const StockDocument b2 = Receipt();
    // mozgaz counts within each document type, so the first write-off is 1 even after a receipt,
    // while mozgas is one running id across both types, giving 1, 2, 3 in creation order.
    EXPECT_EQ(b1.mozgaz, 1);
    EXPECT_EQ(s1.mozgaz, 1);
    EXPECT_EQ(b2.mozgaz, 2);
    EXPECT_EQ(std::vector<int>({b1.mozgas, s1.mozgas, b2.mozgas}), std::vector<int>({1, 2, 3}));
    const std::optional<StockDocument> stored = ReadDocument(s1.mozgas);
    ASSERT_TRUE(stored);
    // A freshly created document is neither booked nor reversed, carries the type letter S for a
    // write-off, and its total reads as zero.
    EXPECT_FALSE(stored->konyvelve);
    EXPECT_FALSE(stored->storno);
    EXPECT_EQ(stored->prntip, "S");
    EXPECT_EQ(FieldFloat(stored->ar, -1), 0.0);
}

TEST_F(StockDocumentsTest, BookingAveragesThePriceAndReversalKeepsIt)
{
    // Each case books one receipt line on a material of its own and then reverses it: 10@100 plus
    // 10@200 averages to (1000+2000)/20 = 150; -5@300 plus 5 brings stock to exactly 0 and the
    // price to 0, where the weighted formula would divide by zero; 0 plus 4@250 gives 250.
    struct Case {
        const char* name;
        double stock, price, quantity, unitPrice;
        double bookedStock, bookedPrice, reversedStock;
    };
    const Case cases[] = {
        {"10@100 + 10@200", 10, 100, 10, 200, 20, 150, 10},
        {"stock to exactly zero", -5, 300, 5, 120, 0, 0, -5},
        {"empty stock", 0, 0, 4, 250, 4, 250, 0},
    };
    // A new id per case keeps the cases apart, since all of them share one folder.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        AddGyujto(id, QString("G%1").arg(id), "Liszt", c.stock, c.price);
        const StockDocument d = Receipt();
        ASSERT_TRUE(AddDocumentLine(d.mozgas, id, c.quantity, c.unitPrice).done);
        EXPECT_TRUE(BookDocument(d.mozgas).done);
        EXPECT_DOUBLE_EQ(Stock(id), c.bookedStock);
        EXPECT_DOUBLE_EQ(Price(id), c.bookedPrice);
        EXPECT_TRUE(ReverseDocument(d.mozgas).done);
        EXPECT_DOUBLE_EQ(Stock(id), c.reversedStock);
        // Reversal undoes the quantity only; the averaged price stays at the booked value.
        EXPECT_DOUBLE_EQ(Price(id), c.bookedPrice);
    }
    // Stock and quantity cancel to exactly zero and the products lie far beyond double range, yet
    // the result is expected to be 0.0.
    EXPECT_DOUBLE_EQ(WeightedPrice(-1e308, 1e308, 1e308, 1e308), 0.0);
}

TEST_F(StockDocumentsTest, LinesOfOneMaterialApplyInTurnAndDeletedMaterialsAreSkipped)
{
    AddGyujto(1, "LISZT", "Liszt", 10, 100);
    // The last two flags make this material tracked but deleted; its line is accepted, yet booking
    // leaves its 3@50 untouched.
    AddGyujto(2, "REGI", "Régi áru", 3, 50, 0, true, true);
    const StockDocument d = Receipt();
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 10, 200).done);
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 2, 7, 70).done);
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 20, 300).done);  // on 20@150: 40@225
    ASSERT_TRUE(BookDocument(d.mozgas).done);
    EXPECT_DOUBLE_EQ(Stock(1), 40);
    EXPECT_DOUBLE_EQ(Price(1), 225);
    EXPECT_DOUBLE_EQ(Stock(2), 3);
    EXPECT_DOUBLE_EQ(Price(2), 50);

    // A write-off lowers stock by its quantity, 40 - 2.5 = 37.5, without touching the average
    // price, and reversing it adds the 2.5 back.
    const StockDocument s = CreateDocument(DocumentText::WriteOff, QDate(2024, 3, 15), QString());
    ASSERT_TRUE(AddDocumentLine(s.mozgas, 1, 2.5, 225).done);
    ASSERT_TRUE(BookDocument(s.mozgas).done);
    EXPECT_DOUBLE_EQ(Stock(1), 37.5);
    EXPECT_DOUBLE_EQ(Price(1), 225);
    ASSERT_TRUE(ReverseDocument(s.mozgas).done);
    EXPECT_DOUBLE_EQ(Stock(1), 40);
}

TEST_F(StockDocumentsTest, BookingTwiceOrReversingTwiceIsRefusedAndChangesNothing)
{
    AddGyujto(1, "LISZT", "Liszt", 10, 100);
    const StockDocument d = Receipt();
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 10, 200).done);
    // Another workstation's window still shows it open: its booking finds it booked.
    ASSERT_TRUE(BookDocument(d.mozgas).done);
    // The second booking is refused with AlreadyBooked and stock stays at 20, so the 10 received
    // was applied only once.
    const DocumentStep again = BookDocument(d.mozgas);
    EXPECT_FALSE(again.done);
    EXPECT_EQ(again.refusal, DocumentText::AlreadyBooked);
    EXPECT_DOUBLE_EQ(Stock(1), 20);

    // A booked document's lines are frozen: add, delete and edit all give AlreadyBooked and the
    // single line remains.
    const DocumentStep line = AddDocumentLine(d.mozgas, 1, 1, 1);
    EXPECT_EQ(line.refusal, DocumentText::AlreadyBooked);
    EXPECT_EQ(DeleteDocumentLine(d.mozgas, 1).refusal, DocumentText::AlreadyBooked);
    EXPECT_EQ(EditDocumentLine(d.mozgas, 1, 1, 5, 5).refusal, DocumentText::AlreadyBooked);
    EXPECT_EQ(ReadDocumentLines(d.mozgas).size(), 1u);

    ASSERT_TRUE(ReverseDocument(d.mozgas).done);
    EXPECT_EQ(ReverseDocument(d.mozgas).refusal, DocumentText::AlreadyReversed);
    EXPECT_DOUBLE_EQ(Stock(1), 10);

    const StockDocument open = Receipt();
    // Reversal needs a booked document, giving NotBooked otherwise, and an id with no document
    // gives Gone.
    EXPECT_EQ(ReverseDocument(open.mozgas).refusal, DocumentText::NotBooked);
    EXPECT_EQ(BookDocument(999).refusal, DocumentText::Gone);
}

TEST_F(StockDocumentsTest, DeletingLinesRenumbersAndTheLastOneEmptiesTheTotal)
{
    AddGyujto(1, "LISZT", "Liszt", 0, 0);
    AddGyujto(2, "SO", "Só", 0, 0);
    const StockDocument d = Receipt();
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 2, 100).done);
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 2, 3, 10).done);
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 1, 50).done);
    // The total is the sum of quantity times price over the lines: 2*100 + 3*10 + 1*50 = 280.
    EXPECT_DOUBLE_EQ(FieldFloat(ReadDocument(d.mozgas)->ar), 280);

    ASSERT_TRUE(DeleteDocumentLine(d.mozgas, 1).done);
    std::vector<StockLine> lines = ReadDocumentLines(d.mozgas);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].sor, 1);
    EXPECT_EQ(lines[0].gyujto, 2);
    EXPECT_EQ(lines[1].sor, 2);
    EXPECT_DOUBLE_EQ(lines[1].ar, 50);
    EXPECT_DOUBLE_EQ(FieldFloat(ReadDocument(d.mozgas)->ar), 80);

    // The second line becomes material 1, 4 at 25, so the total is 30 + 100 = 130.
    ASSERT_TRUE(EditDocumentLine(d.mozgas, 2, 1, 4, 25).done);
    EXPECT_DOUBLE_EQ(FieldFloat(ReadDocument(d.mozgas)->ar), 130);
    ASSERT_TRUE(DeleteDocumentLine(d.mozgas, 2).done);
    ASSERT_TRUE(DeleteDocumentLine(d.mozgas, 1).done);
    // Once no line is left the total is null rather than 0, and deleting a line that no longer
    // exists gives LineGone.
    EXPECT_TRUE(ReadDocument(d.mozgas)->ar.isNull());
    EXPECT_EQ(DeleteDocumentLine(d.mozgas, 1).refusal, DocumentText::LineGone);

    // Numbering restarts at 1 on an emptied document, and the total is recomputed from null to 7.
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 2, 1, 7).done);
    EXPECT_EQ(ReadDocumentLines(d.mozgas).front().sor, 1);
    EXPECT_DOUBLE_EQ(FieldFloat(ReadDocument(d.mozgas)->ar), 7);
}

TEST_F(StockDocumentsTest, NegativeOrHugeValuesAreRefusedBeforeAnythingIsWritten)
{
    AddGyujto(1, "LISZT", "Liszt", 0, 0);
    const StockDocument d = Receipt();
    // Each bad value is refused with the shown text and the document still has no lines, so
    // validation runs before any write; 1e12 and infinity both hit the size limit.
    const struct {
        double db, ar;
        QString refusal;
    } cases[] = {
        {-1, 100, "Negatív érték nem adható meg."},
        {1, -100, "Negatív érték nem adható meg."},
        {1e12, 1, "Túl nagy érték."},
        {1, std::numeric_limits<double>::infinity(), "Túl nagy érték."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddDocumentLine(d.mozgas, 1, c.db, c.ar).refusal, c.refusal);
        EXPECT_TRUE(ReadDocumentLines(d.mozgas).empty());
    }
    ASSERT_TRUE(AddDocumentLine(d.mozgas, 1, 1, 1).done);
    // Edits are validated the same way, and the stored quantity stays at 1.
    EXPECT_EQ(EditDocumentLine(d.mozgas, 1, 1, -2, 1).refusal, "Negatív érték nem adható meg.");
    EXPECT_DOUBLE_EQ(ReadDocumentLines(d.mozgas).front().db, 1);
}

TEST_F(StockDocumentsTest, PrintoutsOfReceiptAndWriteOff)
{
    AddGyujto(1, "LISZT", "Finomliszt BL55 prémium", 0, 0);
    AddGyujto(2, "SO", "Só", 0, 0);
    StockDocument b = CreateDocument(DocumentText::Receipt, QDate(2024, 3, 14), QString());
    ASSERT_TRUE(AddDocumentLine(b.mozgas, 1, 12.5, 320).done);
    ASSERT_TRUE(AddDocumentLine(b.mozgas, 2, 3, 99.9).done);
    // Reread so the document carries the total the line writes updated, since the copy returned by
    // CreateDocument was taken before the lines.
    b = *ReadDocument(b.mozgas);
    // The name column is 15 wide: the first name is cut to 15 characters and the two-letter one is
    // padded with 13 spaces; amounts use a decimal comma, 12.5*320 = 4000 and 3*99.9 = 299,7, for
    // a total of 4299,7.
    const QString sp13(13, ' ');
    QStringList expected{"", ""};
    expected << ShopHeader() << "" << QString(17, ' ') + "Bevétjegy"
             << ""
             << ""
             << "bizonylat:  00001    dátum:  2024.03.14"
             << "ügyfél:     " + QString(30, ' ')  // even without a partner
             << ""
             << "01 Finomliszt BL55   12,5    320   4000"
             << "02 Só" + sp13 + "      3   99,9  299,7"
             << ""
             << "Összesen:" + QString(24, ' ') + "4299,7"
             << ""
             << "2024.március.15 18:06:30"
             << ""
             << "Morzsa V17.0.1.503       www.morzsa.hu";
    // Six blank rows close the printout.
    for (int i = 0; i < 6; ++i)
        expected << "";
    EXPECT_EQ(ComposeDocumentText(b, ReadDocumentLines(b.mozgas)), expected);

    // A write-off has no partner line; values longer than their room are not cut.
    const StockDocument s = CreateDocument(DocumentText::WriteOff, QDate(2024, 3, 15), QStringLiteral("Nem látszik"));
    // 1234567.5 is wider than both the price and amount columns, so with quantity 1 the three
    // values run straight into each other.
    ASSERT_TRUE(AddDocumentLine(s.mozgas, 2, 1, 1234567.5).done);
    const QStringList writeOff = ComposeDocumentText(*ReadDocument(s.mozgas), ReadDocumentLines(s.mozgas));
    // Rows 6 to 11 run from the title to the first item; the title is indented one less for its
    // one-longer word, and no partner row sits between the number and date row and the item.
    EXPECT_EQ(writeOff.mid(6, 6),
              QStringList({QString(16, ' ') + "Selejtezés", "", "", "bizonylat:  00001    dátum:  2024.03.15", "",
                           "01 Só" + sp13 + "      11234567,51234567,5"}));
    // Two rows shorter than the receipt: no partner row, and one item instead of two.
    EXPECT_EQ(writeOff.size(), expected.size() - 2);
}
