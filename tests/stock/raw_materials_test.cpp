/*
 * Tests raw-material records and their code lists. New materials take their defaults from
 * NewGyujto and an id one above the highest in use, editing never rewrites stock, and deleting
 * only hides a material. Categories and units share one set of insert, update and delete functions
 * driven by a CodeList. The last test lays out the current-stock report to check its grouping and
 * value totals.
 */
#include <memory>

#include "foundation/engine/sql_error.h"
#include "foundation/report/report_layout.h"
#include "stock/raw_materials.h"
#include "stock_fixture.h"

using RawMaterialsTest = StockTest;

TEST_F(RawMaterialsTest, NewEditDeleteOfARawMaterial)
{
    GyujtoRecord r = NewGyujto();
    r.gyujto_kod = "liszt";
    r.gyujto_nev = "Liszt";
    r.kategoria = InsertCode(kKategoria, "Alapanyag");
    r.mert = InsertCode(kMert, "kg");
    // The code 'liszt' is stored upper-cased, and the first material gets id 1.
    const int id = InsertGyujto(r);
    EXPECT_EQ(id, 1);
    std::optional<GyujtoRecord> stored = ReadGyujto(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gyujto_kod, "LISZT");
    EXPECT_DOUBLE_EQ(stored->db, 0);
    EXPECT_DOUBLE_EQ(stored->afakulcs, 20);
    EXPECT_DOUBLE_EQ(stored->minkeszlet, 1);
    EXPECT_TRUE(stored->kelldb);
    EXPECT_EQ(FieldText(Value("SELECT torolve FROM gyujto;")), "N");
    EXPECT_EQ(KategoriaName(stored->kategoria), "Alapanyag");
    EXPECT_EQ(MertName(stored->mert), "kg");

    // The editor never writes the stock, which documents and the count own.
    ExecSql("UPDATE gyujto SET db = 7;");
    // UpdateGyujto writes ar and kelldb but not db, so the 7 set directly survives the 99 in the
    // record.
    stored->db = 99;
    stored->ar = 310.5;
    stored->kelldb = false;
    UpdateGyujto(*stored);
    stored = ReadGyujto(id);
    EXPECT_DOUBLE_EQ(stored->db, 7);
    EXPECT_DOUBLE_EQ(stored->ar, 310.5);
    EXPECT_FALSE(stored->kelldb);

    auto listed = [] {
        Query q(HelperConnection());
        q.setSql(RawMaterialListSql("gyujto_nev"));
        q.open();
        return q.rowCount();
    };
    EXPECT_EQ(listed(), 1);
    // Deleting only sets the material aside: it leaves the list but ReadGyujto still finds it. Its
    // id stays taken, so the next new material gets 2.
    DeleteGyujto(id);
    EXPECT_EQ(listed(), 0);
    EXPECT_TRUE(ReadGyujto(id).has_value());
    EXPECT_EQ(InsertGyujto(NewGyujto()), 2);
}

TEST_F(RawMaterialsTest, SortingByTheLookedUpCategoryIsRefused)
{
    for (const char* field : {"gyujto_kod", "gyujto_nev", "minkeszlet", "db", "ar"})
        EXPECT_TRUE(RawMaterialSortable(field)) << field;
    EXPECT_FALSE(RawMaterialSortable("kategoria_nev"));
    EXPECT_FALSE(RawMaterialSortable("gyujto_kod; DROP TABLE gyujto"));
    // A field outside the allowed set is not put into the SQL, and the list falls back to ordering
    // by code.
    EXPECT_TRUE(RawMaterialListSql("x; DROP TABLE gyujto").contains("ORDER BY gyujto.gyujto_kod"));
}

TEST_F(RawMaterialsTest, CategoriesAndUnitsAreNumberedAndCheckedAndDeletedForGood)
{
    for (const CodeList& list : {kKategoria, kMert}) {
        SCOPED_TRACE(list.table);
        EXPECT_EQ(InsertCode(list, "Első"), 1);
        EXPECT_EQ(InsertCode(list, "Második"), 2);
        // Blank, 21-character and null names each raise SqlError.
        EXPECT_THROW(InsertCode(list, "  "), SqlError);
        EXPECT_THROW(InsertCode(list, QString(21, 'x')), SqlError);
        EXPECT_THROW(UpdateCode(list, 1, QString()), SqlError);
        UpdateCode(list, 1, "Átnevezett");
        // Unlike a raw material, a code is removed outright, which leaves one row.
        DeleteCode(list, 2);
        Query q(HelperConnection());
        q.setSql(CodeListSql(list));
        q.open();
        ASSERT_EQ(q.rowCount(), 1);
        EXPECT_EQ(q.value(0, 1).toString(), "Átnevezett");
    }
}

TEST_F(RawMaterialsTest, StockListPutsMaterialsOfADeletedCategoryFirstUnderNoName)
{
    ExecSql("INSERT INTO kategoria (kategoria,kategoria_nev) VALUES (1,'Hús');");
    ExecSql("INSERT INTO kategoria (kategoria,kategoria_nev) VALUES (2,'Zöldség');");
    AddGyujto(1, "SONKA", "Főtt sonka", 4.5, 3490, 1);
    AddGyujto(2, "BURG", "Burgonya", 40, 260, 2);
    AddGyujto(3, "CSIRKE", "Csirkemell", 10, 2500, 1);
    AddGyujto(4, "REGI", "Régi", 1, 1, 2, true, true);  // deleted: not listed
    // Category 3 never existed, and category 2 is deleted before HAGYMA is added under it.
    AddGyujto(5, "PARAD", "Paradicsom", 2, 500, 3);  // its category is gone
    DeleteCode(kKategoria, 2);
    AddGyujto(6, "HAGYMA", "Hagyma", 3, 100, 2);

    Query rows(HelperConnection());
    rows.setSql(StockListSql());
    rows.open();
    const ReportDocument doc = LayoutReport(TqrKlt(std::make_shared<QueryReportSource>(rows)));
    ASSERT_TRUE(doc.ok()) << doc.error.toStdString();
    EXPECT_EQ(doc.text("lbCim"), "Pillanatnyi készletek");
    EXPECT_EQ(doc.text("stIdo"), "2024.03.15 18:06:30");
    EXPECT_EQ(doc.items("fdKategoria").size(), 2u);
    EXPECT_EQ(doc.text("fdKategoria", 0), "");
    EXPECT_EQ(doc.text("fdKategoria", 1), "Hús");
    QStringList names;
    for (const ReportItem* item : doc.items("fdNev"))
        names << item->text;
    // Materials without a live category form the first group under an empty name, and each group
    // is sorted by name.
    EXPECT_EQ(names, QStringList({"Burgonya", "Hagyma", "Paradicsom", "Csirkemell", "Főtt sonka"}));
    // Value is stock times price: 40 x 260 + 3 x 100 + 2 x 500 = 11 700, and 10 x 2500 + 4.5 x
    // 3490 = 40 705. Thousands are split by a space.
    EXPECT_EQ(doc.text("exCsoport", 0), "Összesen: 3 tétel, 11 700 értékben");
    EXPECT_EQ(doc.text("exCsoport", 1), "Összesen: 2 tétel, 40 705 értékben");
    EXPECT_EQ(doc.text("exMind"), "Mindösszesen: 5 tétel, 52 405 értékben");
    EXPECT_EQ(doc.text("fdErtek", 4), "15 705");
    EXPECT_EQ(doc.text("qrFooterId"), "qrKlt");
}
