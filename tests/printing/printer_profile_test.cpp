/*
 * Tests the printer profile file and the in-memory profile table. On the file side, GoldenRows is
 * written in the CSV layout and compared byte for byte with the golden file, and the golden and a
 * hand-written variant are read back. Escaping is checked, and broken input shows which rows
 * survive and how many are counted as skipped. LoadPrinterProfile and ProfileOneLineWidth are
 * checked to read the file again on every call. On the table side, the tests cover deletion,
 * renumbering, moving rows by swapping numbers with a neighbour, and posting rows with their
 * display names.
 */
#include <QElapsedTimer>

#include "foundation/core/codec.h"
#include "foundation/core/helpers.h"
#include "printing/printer_profile.h"
#include "printing_fixture.h"

namespace {

// The three profiles of tests/data/printing/Nyomtato.csv, field by field.
std::vector<ProfileRow> GoldenRows()
{
    ProfileRow port;
    port.nyomtato = 1;
    port.nyomtato_nev = "LPT1";
    port.nyomtipus = 2;
    port.kodlapkonv = 2;
    port.szeles = 40;
    port.extrasor = 5;
    port.marka = 0;
    port.cutter = true;
    port.nyomtipus_nev = "Direkt nyomtatás (Port)";
    port.kodlapkonv_nev = "PC852";
    port.marka_nev = "Star";

    ProfileRow graphic;
    graphic.nyomtato = 2;
    graphic.nyomtato_nev = "Pult";
    graphic.nyomtipus = 0;
    graphic.kodlapkonv = -1;
    graphic.betutipus = "Liberation Mono";
    graphic.betumeret = 10;
    graphic.szeles = 48;
    graphic.extrasor = 3;
    graphic.marka = -1;
    graphic.nyomtipus_nev = "Windows nyomtatás (grafikus)";

    ProfileRow spooled;
    spooled.nyomtato = 3;
    // The name holds a quote and a percent sign, so the golden file also contains their escaped
    // forms.
    spooled.nyomtato_nev = "Konyha \"A\" 100%";
    spooled.nyomtipus = 1;
    spooled.kodlapkonv = 3;
    spooled.szeles = 42;
    spooled.extrasor = 0;
    spooled.marka = 1;
    spooled.cutter = false;
    spooled.nyomtipus_nev = "Windows nyomtatás (szöveges)";
    spooled.kodlapkonv_nev = "PC437";
    spooled.marka_nev = "Samsung";
    return {port, graphic, spooled};
}

std::vector<int> Numbers(const std::vector<ProfileRow>& rows)
{
    std::vector<int> out;
    for (const ProfileRow& row : rows)
        out.push_back(row.number());
    return out;
}

std::vector<int> Numbers(const ProfileTable& table)
{
    return Numbers(table.rows());
}

QStringList Names(const ProfileTable& table)
{
    QStringList out;
    for (const ProfileRow& row : table.rows())
        out << row.nyomtato_nev;
    return out;
}

// Builds a table from number and name only. The table may reorder rows, so tests read the result
// back through rows().
ProfileTable TableOf(std::initializer_list<std::pair<int, const char*>> rows)
{
    std::vector<ProfileRow> list;
    for (const auto& [number, name] : rows) {
        ProfileRow row;
        row.nyomtato = number;
        row.nyomtato_nev = QString::fromUtf8(name);
        list.push_back(row);
    }
    return ProfileTable(list);
}

}  // namespace

using ProfileFileTest = PrintingTest;

TEST_F(ProfileFileTest, WritesTheLayoutByteForByte)
{
    const QByteArray golden = Golden("Nyomtato.csv");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(WriteProfileFile(GoldenRows()), golden);

    // SaveProfileRows must put exactly the bytes that WriteProfileFile returns into
    // ProfileFileName.
    ASSERT_TRUE(SaveProfileRows(GoldenRows()));
    EXPECT_EQ(ReadBytes(ProfileFileName()), golden);
    // Without rows the file is the definition block and the header alone.
    EXPECT_EQ(WriteProfileFile({}), golden.left(golden.indexOf("\"1\",\"LPT1\"")));
}

TEST_F(ProfileFileTest, ReadsTheGoldenAndAHandWrittenFileAlike)
{
    // Starts at -1, so a reader that never sets the count fails the check for 0.
    int skipped = -1;
    const std::vector<ProfileRow> fromGolden = ReadProfileFile(Golden("Nyomtato.csv"), &skipped);
    EXPECT_EQ(fromGolden, GoldenRows());
    EXPECT_EQ(skipped, 0);
    // Read and written again: the same bytes, empty fields staying empty.
    EXPECT_EQ(WriteProfileFile(fromGolden), Golden("Nyomtato.csv"));

    // Captions in another order and letter case, an unknown column, no definition block,
    // LF line ends.
    EXPECT_EQ(ReadProfileFile(Golden("Nyomtato_kezzel.csv")), GoldenRows());

    // Empty fields read as 0, "" and false.
    const TNyomtato graphic = fromGolden[1].profile();
    // The written -1 survives the round trip. cutter was never set, so it reads as false.
    EXPECT_EQ(graphic.kodlapkonv, -1);
    EXPECT_FALSE(graphic.cutter);
    EXPECT_EQ(fromGolden[0].profile().betumeret, 0);
    EXPECT_TRUE(fromGolden[0].profile().betutipus.isEmpty());
}

// Each special character gets an escaped form: % becomes %%, a quote is doubled, CR becomes %c, LF
// becomes %n and NUL becomes %0. ő becomes the single byte F5, and a comma inside quotes needs
// nothing. A literal %0 is written as %%0, so the reader can tell it from a NUL.
TEST_F(ProfileFileTest, EscapesWhatWouldBreakALine)
{
    ProfileRow row = GoldenRows()[0];
    row.nyomtato_nev = QString::fromUtf8("a%b\"c,d\r\ne") + QChar(0) + QString::fromUtf8("ő%0");
    const QByteArray bytes = WriteProfileFile({row});
    EXPECT_TRUE(bytes.contains("\"a%%b\"\"c,d%c%ne%0\xf5%%0\",")) << bytes.toStdString();
    const std::vector<ProfileRow> back = ReadProfileFile(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].nyomtato_nev, row.nyomtato_nev);
    // Booleans are true only for the exact text.
    QByteArray lower = bytes;
    lower.replace("\"True\"", "\"true\"");
    // "true" yields a present false, not an absent value.
    EXPECT_EQ(ReadProfileFile(lower)[0].cutter, std::optional<bool>(false));
}

// Each case must finish within five seconds and yield the numbers of the rows that parsed. skipped
// counts rows dropped as malformed, and the count is not checked for the binary case.
TEST_F(ProfileFileTest, BadInputKeepsWhatCanBeRead)
{
    const QByteArray golden = Golden("Nyomtato.csv");
    const qsizetype body = golden.indexOf("\"1\",\"LPT1\"");
    const QByteArray head = golden.left(body);
    const QByteArray row1 = "\"1\",\"LPT1\",\"2\",\"2\",,,\"40\",\"5\",\"0\",\"True\",,,,\r\n";
    const QByteArray row2 = "\"2\",\"LPT2\",\"2\",\"2\",,,\"42\",\"5\",\"0\",\"True\",,,,\r\n";
    // Row 3 has the name FILE and the width 32, which the look-up checks below rely on.
    const QByteArray row3 = "\"3\",\"FILE\",\"2\",\"0\",,,\"32\",\"0\",\"3\",\"False\",,,,\r\n";

    QByteArray many = head;
    for (int i = 1; i <= 10000; ++i)
        many += "\"" + QByteArray::number(i) + "\",\"FILE\",\"2\",\"0\",,,\"40\",\"0\",\"3\",,,,,\r\n";
    std::vector<int> all(10000);
    for (int i = 0; i < 10000; ++i)
        all[size_t(i)] = i + 1;

    const QByteArray garbage = Garbage();

    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<int> numbers;
        int skipped;
    };
    // A broken row costs only itself: a missing closing quote or text after one drops row 2, and
    // row 3 still reads. Cutting 25 bytes off the end breaks only the last row. An empty file, a
    // cut definition block or a header alone give no rows and skip nothing. A header with no known
    // caption gives no rows and counts its one data row as skipped.
    const Case cases[] = {
        {"empty", QByteArray(), {}, 0},
        {"cut inside the definition block", golden.left(200), {}, 0},
        {"header only", head, {}, 0},
        {"cut inside the last row", golden.left(golden.size() - 25), {1, 2}, 1},
        {"unterminated quote", head + row1 + "\"2\",\"LPT2,\"2\"\r\n" + row3, {1, 3}, 1},
        {"text after a closing quote", head + row1 + "\"2\"x,\"LPT2\"\r\n" + row3, {1, 3}, 1},
        {"not a number", head + row1 + "\"2\",\"LPT2\",\"2\",\"2\",,,\"negyven\",\"5\",,,,,,\r\n" + row3, {1, 3}, 1},
        {"unknown column",
         ToWin1250("\"sorszám\",\"ismeretlen\",\"nyomtató\",\r\n\"1\",\"x\",\"LPT1\",\r\n\"2\",,\"FILE\",\r\n"),
         {1, 2},
         0},
        {"more fields than columns",
         head + "\"1\",\"LPT1\",\"2\",\"2\",,,\"40\",\"5\",\"0\",\"True\",,,,\"x\",\"y\",\r\n",
         {1},
         0},
        {"no caption known", "\"a\",\"b\",\r\n\"1\",\"2\",\r\n", {}, 1},
        {"binary", garbage, {}, -1},
        {"ten thousand rows", many, all, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -2, so an unset count differs from every expected value.
        int skipped = -2;
        QElapsedTimer timer;
        timer.start();
        const std::vector<ProfileRow> rows = ReadProfileFile(c.bytes, &skipped);
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(Numbers(rows), c.numbers);
        if (c.skipped >= 0) {
            EXPECT_EQ(skipped, c.skipped);
        }
    }

    // The rows that were read stay usable through the look-up.
    WriteBytes(ProfileFileName(), head + row1 + "\"2\",\"LPT2,\"2\"\r\n" + row3);
    TNyomtato profile;
    ASSERT_TRUE(LoadPrinterProfile(3, &profile));
    EXPECT_EQ(profile.nyomtato_nev, "FILE");
    EXPECT_EQ(profile.szeles, 32);
    EXPECT_FALSE(LoadPrinterProfile(2, &profile));
    // With ten thousand rows, a number near the end is still found.
    WriteBytes(ProfileFileName(), many);
    ASSERT_TRUE(LoadPrinterProfile(9999, &profile));
    EXPECT_EQ(profile.nyomtato, 9999);
}

TEST_F(ProfileFileTest, LookUpReadsTheFileAfreshEachTime)
{
    TNyomtato profile;
    profile.szeles = 7;
    // A failed look-up resets the output to a default TNyomtato, which drops the szeles of 7 set
    // above.
    EXPECT_FALSE(LoadPrinterProfile(1, &profile));  // no file
    EXPECT_EQ(profile, TNyomtato());

    // Once the hooks are installed, ProfileOneLineWidth reports profile 1's szeles, and 0 while
    // there is no file.
    InstallPrinterProfileHooks();
    EXPECT_EQ(ProfileOneLineWidth(), 0);

    std::vector<ProfileRow> rows = GoldenRows();
    ASSERT_TRUE(SaveProfileRows(rows));
    ASSERT_TRUE(LoadPrinterProfile(1, &profile));
    EXPECT_EQ(profile, rows[0].profile());
    EXPECT_EQ(ProfileOneLineWidth(), 40);

    rows[0].szeles = 32;
    // The file is saved again without reinstalling the hooks, and the next look-up and width both
    // see 32, so nothing is cached.
    ASSERT_TRUE(SaveProfileRows(rows));
    ASSERT_TRUE(LoadPrinterProfile(1, &profile));
    EXPECT_EQ(profile.szeles, 32);
    EXPECT_EQ(ProfileOneLineWidth(), 32);
    QStringList lines;
    Beall.TulajNev = "Morzsa";
    // PrintHeaderBlock centres the owner name on the 32-column width taken from profile 1.
    PrintHeaderBlock(lines, "Lista");
    EXPECT_EQ(lines.value(1), QString(13, ' ') + "Morzsa");  // 32/2 - 6/2

    EXPECT_FALSE(LoadPrinterProfile(4, &profile));
    EXPECT_EQ(profile, TNyomtato());
    // Removing the file returns both the look-up and the width to their empty results.
    ASSERT_TRUE(QFile::remove(ProfileFileName()));
    EXPECT_FALSE(LoadPrinterProfile(1, &profile));
    EXPECT_EQ(ProfileOneLineWidth(), 0);
}

// idAt gives a row's id, not its number, so removing index 1 drops b, and renumber closes the gap.
// Renumbering sorts by number, keeps duplicates in input order (c before d) and assigns 1, 2 and
// onwards. nextNumber is the largest number plus one, or 1 for an empty table.
TEST(ProfileTableTest, DeleteAndRenumber)
{
    ProfileTable table = TableOf({{1, "a"}, {2, "b"}, {3, "c"}});
    table.remove(table.idAt(1));
    table.renumber();
    EXPECT_EQ(Numbers(table), (std::vector<int>{1, 2}));
    EXPECT_EQ(Names(table), (QStringList{"a", "c"}));

    // A gap from a hand-edited file is closed up without deleting anything.
    ProfileTable gaps = TableOf({{7, "g"}, {1, "a"}, {3, "c"}, {3, "d"}});
    gaps.renumber();
    EXPECT_EQ(Numbers(gaps), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Names(gaps), (QStringList{"a", "c", "d", "g"}));

    ProfileTable empty;
    EXPECT_EQ(empty.nextNumber(), 1);
    EXPECT_EQ(gaps.nextNumber(), 5);
}

// A move swaps numbers with the neighbour in number order and returns false at either end. The
// numbers stay 1 to 4 throughout.
TEST(ProfileTableTest, MovesSwapNumbersWithTheNeighbour)
{
    struct Case {
        const char* name;
        int row;  // index of the moving row
        bool up;
        bool moved;
        QStringList order;  // names in number order afterwards
    };
    const Case cases[] = {
        {"second up", 1, true, true, {"b", "a", "c", "d"}},
        {"second down", 1, false, true, {"a", "c", "b", "d"}},
        {"last up", 3, true, true, {"a", "b", "d", "c"}},
        {"first up does nothing", 0, true, false, {"a", "b", "c", "d"}},
        {"last down does nothing", 3, false, false, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileTable table = TableOf({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
        const int id = table.idAt(c.row);
        EXPECT_EQ(c.up ? table.moveUp(id) : table.moveDown(id), c.moved);
        EXPECT_EQ(Names(table), c.order);
        EXPECT_EQ(Numbers(table), (std::vector<int>{1, 2, 3, 4}));
    }

    // A real profile 99 is not taken for the parked row.
    ProfileTable big = TableOf({{1, "a"}, {2, "b"}, {99, "z"}});
    ASSERT_TRUE(big.moveUp(big.idAt(1)));
    EXPECT_EQ(Names(big), (QStringList{"b", "a", "z"}));
    EXPECT_EQ(Numbers(big), (std::vector<int>{1, 2, 99}));
}

// post without an id adds a row and re-sorts, so number 0 lands at index 0 ahead of 1 and 2.
// Display names follow the codes: nyomtipus 2 gives "Direkt nyomtatás (Port)", kodlapkonv 1 gives
// "PC850" and marka 2 gives "Elzab". Posting again with the id updates that row and moves it to
// index 2 for number 5, while nyomtipus -1 keeps the earlier name.
TEST(ProfileTableTest, PostSetsDisplayNamesAndKeepsTheOrder)
{
    ProfileTable table = TableOf({{1, "a"}, {2, "b"}});
    ProfileRow row;
    row.nyomtato = 0;
    row.nyomtipus = 2;
    row.kodlapkonv = 1;
    row.marka = 7;  // out of range: its name stays
    row.marka_nev = "régi";
    const int id = table.post(row);
    EXPECT_EQ(table.indexOfId(id), 0);
    EXPECT_EQ(table.row(0).nyomtipus_nev, "Direkt nyomtatás (Port)");
    EXPECT_EQ(table.row(0).kodlapkonv_nev, "PC850");
    EXPECT_EQ(table.row(0).marka_nev, "régi");
    ProfileRow again = table.row(0);
    again.nyomtato = 5;
    again.nyomtipus = -1;
    again.marka = 2;
    table.post(again, id);
    EXPECT_EQ(table.indexOfId(id), 2);
    EXPECT_EQ(table.row(2).nyomtipus_nev, "Direkt nyomtatás (Port)");
    EXPECT_EQ(table.row(2).marka_nev, "Elzab");
}
