/*
 * Tests the customer record rules and the database calls built on them. The plain tests cover the
 * search key for similar names, the district taken from a postcode, house numbers with a trailing
 * dot, matching a list item's spelling, and each form field's capital rule. The fixture tests run
 * against a fresh demo folder. They cover postcode lookup, the similar-customer text and card
 * number proposals and their clashes on insert. They also cover reading back NULLs and cut text,
 * updates that write only changed fields, soft deletion and order statistics.
 */
#include <gtest/gtest.h>

#include "customers/customer_records.h"
#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"
#include "support/data_folder.h"
#include "support/test_environment.h"

namespace {

NewFolderOptions DemoFolder()
{
    NewFolderOptions options;
    options.demoData = true;
    return options;
}

// The demo folder: customers 1..20 with card numbers 1001..1020, Kovács János first.
class CustomerRecordsTest : public ::testing::Test {
protected:
    // Returns the first column of the first row, or a null QVariant when the query yields no row.
    QVariant Value(const QString& sql) const
    {
        Query q(m_folder.connection());
        q.setSql(sql);
        q.open();
        return q.first() ? q.value(0) : QVariant();
    }

    // Declared in the order they must be built; m_helpers uses m_folder's connection.
    TestEnvironment m_env;
    TempDataFolder m_folder{DemoFolder()};
    UseHelperConnection m_helpers{m_folder.connection()};
};

TEST(CustomerRulesTest, SimilarNameKeys)
{
    // The key is upper-cased and ends in %: the first word when the name has a space, otherwise
    // the first seven characters, so Szabolcsné gives SZABOLC% while the eight-letter first word
    // of őrmester úr is kept whole.
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Kovács", "KOVÁCS%"},  // no space: the first seven characters, all of them here
        {"Nagy Péter", "NAGY%"},  // up to the first space, trimmed
        {"Szabolcsné", "SZABOLC%"},  // no space, longer than seven
        {"őrmester úr", "ŐRMESTER%"}, {"O'Brien", "O'BRIEN%"},
        {"   Nagy Péter", "NAGY%"},  // leading blanks would make the key "%"
    };
    for (const auto& c : cases)
        EXPECT_EQ(SimilarNameKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
}

TEST(CustomerRulesTest, DistrictHouseNumberAndComboSpelling)
{
    // Only a four-digit postcode beginning with 1 yields a district, its second and third digits:
    // 1136 gives 13 and 1052 gives 05.
    const struct {
        const char* postcode;
        const char* district;
    } districts[] = {{"1136", "13"}, {"1052", "05"}, {"2000", ""}, {"", ""}, {"1", ""}, {"6720", ""}};
    for (const auto& c : districts)
        EXPECT_EQ(DistrictOfPostcode(c.postcode), QString(c.district)) << c.postcode;

    // A dot is added unless the number is empty or already ends in one.
    const struct {
        const char* typed;
        const char* stored;
    } houses[] = {{"12", "12."}, {"12/B", "12/B."}, {"12.", "12."}, {"", ""}, {"3-5", "3-5."}};
    for (const auto& c : houses)
        EXPECT_EQ(HouseNumberWithDot(c.typed), QString(c.stored)) << c.typed;

    // A case-insensitive match returns the list's own spelling; text matching no item, such as
    // Budapesti, comes back unchanged.
    const QStringList items = {"", "Budapest", "Érd", "utca"};
    EXPECT_EQ(ItemSpelling("BUDAPEST", items), "Budapest");
    EXPECT_EQ(ItemSpelling(QString::fromUtf8("éRD"), items), QString::fromUtf8("Érd"));
    EXPECT_EQ(ItemSpelling("Budapesti", items), "Budapesti");
}

TEST(CustomerRulesTest, CapitalRulesOfTheFormFields)
{
    for (const char* column : {"ugyfel_nev", "csengonev", "cegnev"})
        EXPECT_EQ(CustomerCapitalRule(column), CapitalRule::Words) << column;
    for (const char* column : {"hazszam", "emeletajto", "telefon", "cimvaros", "cim", "kerulet", "irsz"})
        EXPECT_EQ(CustomerCapitalRule(column), CapitalRule::First) << column;
    EXPECT_EQ(CustomerCapitalRule("kozterulet"), CapitalRule::None);
}

TEST_F(CustomerRecordsTest, PostcodeFillsTownAndDistrictOnlyIntoAnEmptyTown)
{
    ExecSql("INSERT INTO irsz (irsz,varos) VALUES ('1136','Budapest');");
    ExecSql("INSERT INTO irsz (irsz,varos) VALUES ('2000','Szentendre');");
    // Only 1136 and 2000 are in the postcode table; 1052 changes nothing, not even the district,
    // because the town is already filled.
    const struct {
        const char* postcode;
        const char* townBefore;
        const char* town;
        const char* district;
    } cases[] = {
        {"1136", "", "Budapest", "13"},
        {"2000", "", "Szentendre", "07"},  // not a Budapest postcode: the district stays
        {"1999", "", "", "99"},  // unknown postcode: town stays empty, district is set
        {"1052", "Budapest", "Budapest", "07"},  // a filled town: nothing changes
        {"1'3", "", "", "'3"},  // a quote is only text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.postcode);
        QString town = QString::fromUtf8(c.townBefore);
        // Every case starts from district 07, so a case that leaves the district alone shows 07
        // afterwards.
        QString district = "07";
        FillFromPostcode(QString::fromUtf8(c.postcode), &town, &district);
        EXPECT_EQ(town, QString::fromUtf8(c.town));
        EXPECT_EQ(district, QString::fromUtf8(c.district));
    }
}

TEST_F(CustomerRecordsTest, SimilarCustomerIsFoundByItsKeyAlsoWhenDeleted)
{
    // The result is the name and address parts separated by spaces; a match on the KOVÁCS% key is
    // enough.
    EXPECT_EQ(FindSimilarCustomer(QString::fromUtf8("Kovács")),
              QString::fromUtf8("Kovács János Budapest Bartók Béla út 12."));
    EXPECT_EQ(FindSimilarCustomer(QString::fromUtf8("Zöld Ödön")), QString());

    // Deleted, with an empty street kind and house number, and a quote in the name.
    ExecSql("INSERT INTO ugyfel (ugyfel_nev,cimvaros,cim,torolve) VALUES ('O''Brien Kft','Érd','Fő','I');");
    EXPECT_EQ(FindSimilarCustomer("O'Brien"), QString::fromUtf8("O'Brien Kft Érd Fő  "));
}

TEST_F(CustomerRecordsTest, NewCustomerGetsTheDefaultTownAndTheNextCardNumber)
{
    Beall.AlapVaros = "Szeged";
    // Demo card numbers end at 1020, so the proposal is 1021.
    CustomerRecord r = NewCustomerRecord();
    EXPECT_EQ(r.cimvaros, "Szeged");
    EXPECT_EQ(r.ugyfelkod, 1021);
    EXPECT_EQ(r.kedvezmeny, 0);
    EXPECT_FALSE(r.tiltott);
    EXPECT_EQ(r.mszam, 0);

    // The highest number counts even when that customer is deleted.
    ExecSql("UPDATE ugyfel SET ugyfelkod = 5000, torolve = 'I' WHERE ugyfel = 3;");
    EXPECT_EQ(NewCustomerRecord().ugyfelkod, 5001);

    ExecSql("DELETE FROM ugyfel;");
    // With no rows left the numbering starts at 1.
    EXPECT_EQ(NewCustomerRecord().ugyfelkod, 1);
}

TEST_F(CustomerRecordsTest, InsertTakesTheCardNumberAgainWhenAnotherWorkstationTookTheProposal)
{
    // Both records are proposed 1021 before either is saved.
    CustomerRecord first = NewCustomerRecord();
    first.ugyfel_nev = "Első";
    CustomerRecord second = NewCustomerRecord();  // same proposal, 1021
    second.ugyfel_nev = "Második";
    const int a = InsertCustomer(first, first.ugyfelkod);
    // The second record still holds the proposal, finds 1021 taken and is stored as 1022 instead.
    const int b = InsertCustomer(second, second.ugyfelkod);
    EXPECT_EQ(Value(QString("SELECT ugyfelkod FROM ugyfel WHERE ugyfel = %1;").arg(a)).toInt(), 1021);
    EXPECT_EQ(Value(QString("SELECT ugyfelkod FROM ugyfel WHERE ugyfel = %1;").arg(b)).toInt(), 1022);

    // A number the operator typed is kept, even a taken one.
    CustomerRecord typed = NewCustomerRecord();
    const std::optional<int> proposal = typed.ugyfelkod;
    typed.ugyfel_nev = "Harmadik";
    // Because the number differs from the proposal passed in, it counts as typed and is stored as
    // is, although demo customer cards already use 1001.
    typed.ugyfelkod = 1001;
    const int c = InsertCustomer(typed, proposal);
    EXPECT_EQ(Value(QString("SELECT ugyfelkod FROM ugyfel WHERE ugyfel = %1;").arg(c)).toInt(), 1001);
}

TEST_F(CustomerRecordsTest, InsertedCustomerReadsBackWithEmptyTextAsNullAndLongTextCut)
{
    CustomerRecord r = NewCustomerRecord();
    r.ugyfel_nev = "D'Artagnan " + QString(60, 'x');
    r.tiltott = true;
    r.kedvezmeny = 12;
    r.irsz = "1136";
    r.kerulet = "13";
    r.hazszam = "4.";
    r.megjegyzes = QString(300, 'm');
    const int id = InsertCustomer(r, r.ugyfelkod);
    // Demo customers run to 20, so a new row lies above them.
    ASSERT_GT(id, 20);

    // Empty texts are stored as NULL, and the flags and counters start at 'N', 0 and NULL.
    EXPECT_EQ(Value(QString("SELECT COUNT(*) FROM ugyfel WHERE ugyfel = %1 AND cegnev IS NULL AND telefon IS NULL "
                            "AND torolve = 'N' AND mszam = 0 AND mertek = 0 AND urendel IS NULL;")
                        .arg(id))
                  .toInt(),
              1);
    const std::optional<CustomerRecord> back = LoadCustomer(id);
    ASSERT_TRUE(back);
    CustomerRecord expected = r;
    // The name is cut to 50 characters and the remark to 255 when written.
    expected.ugyfel_nev = r.ugyfel_nev.left(50);
    expected.megjegyzes = r.megjegyzes.left(255);
    EXPECT_EQ(*back, expected);
}

TEST_F(CustomerRecordsTest, UpgradedRowsReadAsEmptyOrZeroAndDeletedOnesNotAtAll)
{
    ExecSql(
        "UPDATE ugyfel SET ugyfelkod=NULL, mszam=NULL, mertek=NULL, urendel=NULL, megjegyzes=NULL, cegnev=NULL, "
        "irsz=NULL, kerulet=NULL, kedvezmeny=NULL, tiltott=NULL WHERE ugyfel = 4;");
    const std::optional<CustomerRecord> r = LoadCustomer(4);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ugyfel_nev, QString::fromUtf8("Tóth Katalin"));
    // A NULL card number reads as no value at all, not as 0.
    EXPECT_FALSE(r->ugyfelkod);
    EXPECT_EQ(r->mszam, 0);
    EXPECT_EQ(r->mertek, 0);
    EXPECT_FALSE(r->urendel.isValid());
    EXPECT_EQ(r->kedvezmeny, 0);
    EXPECT_FALSE(r->tiltott);
    EXPECT_TRUE(r->irsz.isEmpty() && r->kerulet.isEmpty() && r->megjegyzes.isEmpty());

    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 5;");
    // A deleted customer loads like a missing one.
    EXPECT_FALSE(LoadCustomer(5));
    EXPECT_FALSE(LoadCustomer(999));
}

TEST_F(CustomerRecordsTest, UpdateWritesOnlyWhatTheOperatorChanged)
{
    // UpdateCustomer compares this starting state with the edited one to find the fields to write.
    const CustomerRecord before = *LoadCustomer(2);
    // Meanwhile another workstation blocks the customer and hands over an order.
    ExecSql("UPDATE ugyfel SET tiltott = True WHERE ugyfel = 2;");
    UpdateCustomerStats(2, 5000, QDate(2024, 3, 1));

    CustomerRecord after = before;
    after.telefon = "06-30-000-0000";
    after.megjegyzes = "";
    after.cegnev = "Nagy & Nagy";
    // Only the fields set here can differ from before, so the block and the statistics written
    // meanwhile survive.
    ASSERT_TRUE(UpdateCustomer(2, before, after));

    const CustomerRecord now = *LoadCustomer(2);
    EXPECT_EQ(now.telefon, "06-30-000-0000");
    EXPECT_EQ(now.cegnev, "Nagy & Nagy");
    EXPECT_TRUE(now.tiltott);
    EXPECT_EQ(now.mszam, before.mszam + 1);
    EXPECT_EQ(now.urendel, QDate(2024, 3, 1));

    // Deleted meanwhile: nothing is written and the deletion stands.
    ExecSql("UPDATE ugyfel SET torolve = 'I' WHERE ugyfel = 2;");
    CustomerRecord later = now;
    later.telefon = "1";
    EXPECT_FALSE(UpdateCustomer(2, now, later));
    // Concatenating telefon and torolve shows both at once: the phone kept its previous value and
    // the flag is still I.
    EXPECT_EQ(Value("SELECT telefon + torolve FROM ugyfel WHERE ugyfel = 2;").toString(), "06-30-000-0000I");
}

TEST_F(CustomerRecordsTest, DeletingMarksOnlyThatCustomerAndKeepsItsRow)
{
    // Counts undeleted customers other than 2, to show that the deletion touched no one else.
    const QString others = "SELECT COUNT(*) FROM ugyfel WHERE ugyfel <> 2 AND torolve = 'N';";
    const int before = Value(others).toInt();
    DeleteCustomer(2);
    EXPECT_FALSE(LoadCustomer(2));
    EXPECT_EQ(Value("SELECT torolve FROM ugyfel WHERE ugyfel = 2;").toString(), "I");
    EXPECT_EQ(Value(others).toInt(), before);
    EXPECT_TRUE(LoadCustomer(1));
}

TEST_F(CustomerRecordsTest, StatisticsCountOneMoreOrderAndItsAmountAlsoFromNull)
{
    // A NULL count or amount counts as 0: 2 + 1 = 3 orders and 1000.25 + 2350.5 = 3350.75, while
    // NULL + 2350.5 gives 2350.5.
    const struct {
        const char* start;  // SET clause for customer 7 before the update
        int count;
        double total;
    } cases[] = {
        {"mszam = 2, mertek = 1000.25", 3, 3350.75},
        {"mszam = NULL, mertek = NULL", 1, 2350.5},
        {"mszam = 4, mertek = NULL", 5, 2350.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // urendel is reset each round, so the date check proves this call wrote it.
        ExecSql(QString("UPDATE ugyfel SET %1, urendel = NULL WHERE ugyfel = 7;").arg(c.start));
        UpdateCustomerStats(7, 2350.5, QDate(2024, 1, 31));
        const CustomerRecord r = *LoadCustomer(7);
        EXPECT_EQ(r.mszam, c.count);
        EXPECT_DOUBLE_EQ(r.mertek, c.total);
        EXPECT_EQ(r.urendel, QDate(2024, 1, 31));
    }
    // Nobody else is touched.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ugyfel WHERE urendel = '01/31/2024';").toInt(), 1);
}

}  // namespace
