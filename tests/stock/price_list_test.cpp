/*
 * Tests the price-list store. InsertPriceItem and UpdatePriceItem report refusals through an
 * ItemStoreResult message, recipe lines tie items to raw materials through the item's cikkazon,
 * and the printed list is composed as lines of text. Codes are stored upper-cased and compared
 * without regard to case, and a new item's cikkazon is one above the highest in use.
 */
#include "stock/price_list.h"
#include "foundation/engine/sql_error.h"
#include "stock_fixture.h"

using PriceListTest = StockTest;

TEST_F(PriceListTest, NewItemsTakeTheNextRecipeIdStartingFromOne)
{
    PriceItem item;
    item.cikkszam = "p1";
    item.cikkszam_nev = "Margherita";
    item.tipus = "Pizza";
    item.ar = 1990;
    int cikkazon = 0;
    // The code 'p1' is stored as 'P1', and with no items yet the first cikkazon is 1.
    ASSERT_TRUE(InsertPriceItem(item, &cikkazon).stored);
    EXPECT_EQ(cikkazon, 1);
    const std::optional<PriceItem> stored = ReadPriceItem("P1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->cikkazon, 1);
    EXPECT_EQ(stored->nyomtato, -1);
    EXPECT_TRUE(stored->aktiv);
    EXPECT_TRUE(stored->vankedv);
    EXPECT_TRUE(Value("SELECT gongyoleg FROM cikkszam;").isNull());

    AddItem("Z9", "Régi", "Pizza", 100, 41);
    item.cikkszam = "P2";
    ASSERT_TRUE(InsertPriceItem(item, &cikkazon).stored);
    // 41 is the highest cikkazon in use, so the next item gets 42.
    EXPECT_EQ(cikkazon, 42);
}

TEST_F(PriceListTest, StoringRefusesCollidingCodesAndSelfPackaging)
{
    AddItem("P1", "Margherita", "Pizza", 1990, 1);
    AddItem("NONAME", "", "Pizza", 0, 2);
    AddItem("P2", "Songoku", "Pizza", 2490, 3);
    PriceItem item;
    item.cikkszam = "p1";
    item.cikkszam_nev = "Másik";

    ItemStoreResult r = InsertPriceItem(item);
    EXPECT_FALSE(r.stored);
    // 'p1' collides with 'P1' regardless of case, and the message names the item that already
    // holds the code.
    EXPECT_EQ(r.message, "Ez a termékkód már létezik: 'Margherita'");

    // A holder without a name is not found by the check; the key refuses it.
    item.cikkszam = "NONAME";
    r = InsertPriceItem(item);
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(r.message.startsWith("Hiányos adat megadás: ")) << r.message.toStdString();
    // The message must carry detail after the prefix, not the prefix alone.
    EXPECT_GT(r.message.size(), QString("Hiányos adat megadás: ").size());

    // Editing P2 to the code of P1.
    PriceItem p2 = *ReadPriceItem("P2");
    p2.cikkszam = "P1";
    r = UpdatePriceItem("P2", p2);
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(r.message.startsWith("Hiányos adat megadás: "));
    EXPECT_EQ(ReadPriceItem("P2")->cikkszam_nev, "Songoku");

    p2 = *ReadPriceItem("P2");
    p2.gongyoleg = "p2";
    // The packaging code is compared without regard to case, so 'p2' is the item itself.
    EXPECT_EQ(UpdatePriceItem("P2", p2).message, "A göngyöleg nem lehet maga a tétel.");
    p2.gongyoleg = "P1";
    p2.cikkszam = "P3";
    ASSERT_TRUE(UpdatePriceItem("P2", p2).stored);
    EXPECT_EQ(ReadPriceItem("P3")->gongyoleg, "P1");
    EXPECT_EQ(ReadPriceItem("P3")->cikkazon, 3);  // the recipe key stays with a new code
}

TEST_F(PriceListTest, RecipeLinesTotalsAndDuplicates)
{
    AddItem("P1", "Margherita", "Pizza", 1990, 1);
    AddGyujto(1, "LISZT", "Liszt", 10, 300);
    AddGyujto(2, "MOZZ", "Mozzarella", 5, 2000, 0, true, true);  // deleted: still costed
    AddRecipeLine(1, 2, 0.15);
    AddRecipeLine(1, 1, 0.25);
    // Adding the same material to a recipe twice, or adding a negative quantity, raises SqlError.
    EXPECT_THROW(AddRecipeLine(1, 1, 0.5), SqlError);
    EXPECT_THROW(AddRecipeLine(1, 1, -1), SqlError);

    Query lines(HelperConnection());
    lines.setSql(RecipeLinesSql());
    lines.bind("pcikkazon", 1);
    lines.open();
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(0, "gyujto_kod").toString(), "LISZT");
    EXPECT_DOUBLE_EQ(lines.value(0, "db").toDouble(), 0.25);

    Query totals(HelperConnection());
    totals.setSql(RecipeTotalsSql());
    totals.bind("pcikkazon", 1);
    totals.open();
    EXPECT_EQ(FieldInt(totals.value(0, "tetel")), 2);
    // The deleted MOZZ still counts: 75 + 300 = 375.
    EXPECT_DOUBLE_EQ(FieldFloat(totals.value(0, "ar")), 0.25 * 300 + 0.15 * 2000);

    RemoveRecipeLine(0, 0);  // an empty recipe's delete changes nothing
    RemoveRecipeLine(1, 2);
    EXPECT_EQ(FieldInt(Value("SELECT COUNT(*) FROM cikkgyujto;")), 1);

    // Deleting the item takes its recipe with it, so a later item given id 1 starts empty.
    DeletePriceItem("P1");
    EXPECT_EQ(FieldInt(Value("SELECT COUNT(*) FROM cikkgyujto;")), 0);
    PriceItem fresh;
    fresh.cikkszam = "P9";
    int cikkazon = 0;
    ASSERT_TRUE(InsertPriceItem(fresh, &cikkazon).stored);
    // With no items left, the next cikkazon is 1 again, and that item has no recipe lines.
    EXPECT_EQ(cikkazon, 1);
}

TEST_F(PriceListTest, PrintedListFollowsSortAndTypeFilter)
{
    AddItem("P1", "Margherita", "Pizza", 1990, 1);
    AddItem("L1", "Gulyásleves", "Leves", 1450, 2);
    AddItem("P2", "Bolognai spagetti nagy adag", "Pizza", 12345678, 3);
    Query rows(HelperConnection());
    rows.setSql(PriceListSql("cikkszam_nev", true));
    rows.bind("ptipus", "Pizza");
    rows.open();

    // Filtered to type Pizza and sorted by name, so P2 comes before P1. Names are cut to 20
    // characters and prices are right-aligned.
    QStringList expected{""};
    expected << ShopHeader() << "" << QString(18, ' ') + "Árlista"
             << ""
             << ""
             << "kód     név                         ár"
             << "P2      Bolognai spagetti na 12345678"
             << "P1      Margherita               1990"
             << ""
             << "2024.március.15 18:06:30"
             << ""
             << "Morzsa V17.0.1.503 www.morzsa.hu";
    for (int i = 0; i < 6; ++i)
        expected << "";
    EXPECT_EQ(ComposePriceListText(rows), expected);

    // With CharCount 2 the shop name is indented 15 spaces and the footer gap grows. Sorting by ar
    // with no type filter lists L1 as well, cheapest first.
    Beall.CharCount = 2;
    rows.setSql(PriceListSql("ar", false));
    rows.open();
    const QStringList wide = ComposePriceListText(rows);
    EXPECT_EQ(wide[1], QString(15, ' ') + "Morzsa Bisztró");
    EXPECT_EQ(wide.mid(9, 3), QStringList({"L1      Gulyásleves              1450", "P1      Margherita               1990",
                                           "P2      Bolognai spagetti na 12345678"}));
    // The six blank lines at the end put the footer seventh from last.
    EXPECT_EQ(wide[wide.size() - 7], "Morzsa V17.0.1.503   www.morzsa.hu");
}
