/*
 * Tests the Windows-1250 codec and IniFile, which reads an INI file, changes it by section and
 * key, and writes it back in Windows-1250 with CR LF lines. The fixture gives each test its own
 * temporary folder and one file path, with helpers that write and read raw bytes, so contents are
 * compared byte for byte. The tests cover case-insensitive lookups, keeping lines IniFile does not
 * know, dropping damaged lines, a backup on the first write after a read, refusing to write after
 * a failed read, batched updates, value conversions and a disk that refuses a write.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <csignal>

#include "foundation/core/codec.h"
#include "foundation/core/ini_file.h"
#include "read_right.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Morzsa.ini"); }

    // Writes the bytes exactly as given, with no encoding or line-break conversion, so tests can
    // plant damaged files.
    void writeBytes(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An absent or unreadable file reads as an empty array.
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

// All 256 byte values decode and encode back to themselves.
TEST(Codec, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(ToWin1250(FromWin1250(all)), all);
}

TEST(Codec, HungarianLettersAndUnmappableCharacters)
{
    // A character the code page cannot hold becomes one question mark. A character outside the
    // basic plane, two UTF-16 units, also gives only one.
    struct Case {
        const char* utf8;
        QByteArray win1250;
    } const cases[] = {
        {"árvíztűrő tükörfúrógép", QByteArray("\xe1rv\xedzt\xfbr\xf5 t\xfck\xf6rf\xfar\xf3g\xe9p")},
        {"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", QByteArray("\xc1RV\xcdZT\xdbR\xd5 T\xdcK\xd6RF\xdaR\xd3G\xc9P")},
        {"100 €", QByteArray("100 \x80")},
        {"a中b", QByteArray("a?b")},
        {"x😀y", QByteArray("x?y")},  // one "?" for a character outside the basic plane
        {"ñ", QByteArray("?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(ToWin1250(QString::fromUtf8(c.utf8)), c.win1250);
    }
    EXPECT_EQ(FromWin1250(QByteArray("\xf5\xfb\xd5\xdb")), QString::fromUtf8("őűŐŰ"));
}

TEST_F(IniFileTest, WritesWindows1250WithCrLfLines)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("AlapErtek"), QStringLiteral("Udvozlet"),
                                QString::fromUtf8("Köszönjük, hogy nálunk vásárolt")));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Nyomtatas"), QStringLiteral("Grafikus"), false));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Left"), -3));
    // A blank line comes before each section after the first, false is written as 0, and text is
    // encoded in Windows-1250.
    EXPECT_EQ(bytes(), QByteArray("[AlapErtek]\r\nUdvozlet=K\xf6sz\xf6nj\xfck, hogy n\xe1lunk v\xe1s\xe1rolt\r\n"
                                  "\r\n[Nyomtatas]\r\nGrafikus=0\r\n"
                                  "\r\n[Screen]\r\nLeft=-3\r\n"));
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase)
{
    // Lookups ignore case, and the file keeps the spelling it was read with.
    writeBytes("[alapertek]\r\nhtmlut=/srv/html\r\n[SCREEN]\r\nFONTSIZE=10\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("AlapErtek"), QStringLiteral("HtmlUt")), QStringLiteral("/srv/html"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Screen"), QStringLiteral("FontSize"), 9), 10);
    EXPECT_TRUE(ini.valueExists(QStringLiteral("ALAPERTEK"), QStringLiteral("HTMLUT")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("screen")));

    // A write under another spelling changes the existing key, it does not add one.
    ASSERT_TRUE(ini.writeString(QStringLiteral("AlapErtek"), QStringLiteral("HtmlUt"), QStringLiteral("/x")));
    EXPECT_EQ(bytes(), QByteArray("[alapertek]\r\nhtmlut=/x\r\n\r\n[SCREEN]\r\nFONTSIZE=10\r\n"));
}

TEST_F(IniFileTest, UnknownKeysCommentsAndOtherSectionsAreKept)
{
    // The file is read with LF line breaks. After a write every line ends in CR LF, a blank line
    // comes before each section, and comments, other keys and other sections stay where they were.
    writeBytes(
        "; written by hand\n[frm_Futar]\nLeft=120\nTop=80\n[Screen]\n; main window\nLeft=5\n"
        "Extra=\xe9rt\xe9k\n[Zzz]\nx=1\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Left"), 7));
    EXPECT_EQ(bytes(), QByteArray("; written by hand\r\n\r\n[frm_Futar]\r\nLeft=120\r\nTop=80\r\n"
                                  "\r\n[Screen]\r\n; main window\r\nLeft=7\r\nExtra=\xe9rt\xe9k\r\n"
                                  "\r\n[Zzz]\r\nx=1\r\n"));
    // readSection lists key names in file order and leaves comments out.
    EXPECT_EQ(ini.readSection(QStringLiteral("Screen")), QStringList({QStringLiteral("Left"), QStringLiteral("Extra")}));
}

TEST_F(IniFileTest, DamagedLinesAreLeftOutAndTheRestIsRead)
{
    const QByteArray list("[Adatbazis]\r\nConStr1=Bolt;/srv/bolt;\r\nConStr2=Teszt;/srv/teszt;\r\n");
    const QByteArray screen("[Screen]\r\nLeft=5\r\n");
    const QByteArray nul(1, '\0');
    QByteArray binary;
    // 512 bytes of binary noise. Only a lower bound on the dropped lines is checked for it.
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 37 + 11) % 256));
    const char* bolt = "Bolt;/srv/bolt;";
    const char* teszt = "Teszt;/srv/teszt;";
    // Each row gives the raw file, what both ConStr keys and Screen Left should read as, and the
    // dropped lines. A dropped line is reported as its 1-based line number and text, with
    // unreadable characters shown as ?.
    struct Case {
        const char* what;
        bool create;
        QByteArray content;
        const char* conStr1;  // "": not read
        const char* conStr2;
        int left;  // -1: not read
        QStringList dropped;
        int droppedCount = -1;  // when the lines are too many to list
    } const cases[] = {
        {"missing", false, {}, "", "", -1, {}},
        {"empty", true, {}, "", "", -1, {}},
        {"whole", true, list + screen, bolt, teszt, 5, {}},
        {"NUL inside ConStr1's line",
         true,
         "[Adatbazis]\r\nConStr1=Bolt;/srv/b" + nul + "olt;\r\nConStr2=Teszt;/srv/teszt;\r\n" + screen,
         "",
         teszt,
         5,
         {"2. sor: ConStr1=Bolt;/srv/b?olt;"}},
        {"NULs after the last line", true, list + screen + QByteArray(6, '\0'), bolt, teszt, 5, {"6. sor: ??????"}},
        {"noise lines",
         true,
         list + "x#%&\xf6!\r\n" + screen + "Top\x07\x02=1\r\n",
         bolt,
         teszt,
         5,
         {"4. sor: x#%&ö!", "7. sor: Top?\?=1"}},
        {"binary", true, binary, "", "", -1, {}, 1},
        {"a byte Windows-1250 has no letter for",
         true,
         "[Adatbazis]\r\nConStr1=Bolt;/srv/bolt;\r\nConStr2=Teszt;/srv/te\x81zt;\r\n" + screen,
         bolt,
         "",
         5,
         {"3. sor: ConStr2=Teszt;/srv/te?zt;"}},
        {"UTF-8 with a broken sequence",
         true,
         "\xEF\xBB\xBF[Adatbazis]\r\nConStr1=\xc3\x89les;/srv/\xc3\xa9les;\r\nConStr2=\xc3(;x;\r\n" + screen,
         "Éles;/srv/éles;",
         "",
         5,
         {QString::fromUtf8("3. sor: ConStr2=\xef\xbf\xbd(;x;")}},
        {"damaged section name: its lines are left out too",
         true,
         "[Adat" + nul + "bazis]\r\nConStr1=Bolt;/srv/bolt;\r\n; comment\r\n" + screen,
         "",
         "",
         5,
         {"1. sor: [Adat?bazis]", "2. sor: ConStr1=Bolt;/srv/bolt;"}},
        {"cut inside a section name", true, list + screen + "[Scr", bolt, teszt, 5, {"6. sor: [Scr"}},
        {"cut inside a key", true, list + "[Screen]\r\nLe", bolt, teszt, -1, {"5. sor: Le"}},
        {"cut without the last line break", true, list + "[Screen]\r\nLeft=5", bolt, teszt, 5, {}},
    };
    const QString bak = path() + QStringLiteral(".bak");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed first, so each row starts with neither a file nor a backup.
        QFile::remove(path());
        QFile::remove(bak);
        if (c.create)
            writeBytes(c.content);
        IniFile ini(path());
        ini.setBackupOnWrite(true);
        // Only a missing file reads as Missing; an empty or damaged one still reads as Read.
        EXPECT_EQ(ini.readState(), c.create ? IniFile::ReadState::Read : IniFile::ReadState::Missing);
        EXPECT_EQ(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), QString::fromUtf8(c.conStr1));
        EXPECT_EQ(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2")), QString::fromUtf8(c.conStr2));
        EXPECT_EQ(ini.readInteger(QStringLiteral("Screen"), QStringLiteral("Left"), -1), c.left);
        if (c.droppedCount < 0)
            EXPECT_EQ(ini.droppedLines(), c.dropped);
        else
            EXPECT_GE(ini.droppedLines().size(), c.droppedCount);

        // The next write keeps the file as it was beside it, and leaves one that reads whole.
        ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 3));
        // The backup holds the planted bytes exactly, damaged lines included, and exists only when
        // there was a file to copy.
        QFile kept(bak);
        EXPECT_EQ(kept.exists(), c.create);
        if (c.create) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.content);
        }
        // A fresh read of the rewritten file must drop nothing and give the same values, plus the
        // new Top.
        IniFile again(path());
        EXPECT_TRUE(again.droppedLines().isEmpty()) << again.droppedLines().join(" | ").toStdString();
        EXPECT_EQ(again.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), QString::fromUtf8(c.conStr1));
        EXPECT_EQ(again.readInteger(QStringLiteral("Screen"), QStringLiteral("Left"), -1), c.left);
        EXPECT_EQ(again.readInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 10), 3);
    }
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverWritten)
{
    const QByteArray old("[Adatbazis]\r\nConStr1=Bolt;/srv/bolt;\r\n");
    writeBytes(old);
    {
        // While taken lives, opening the file for reading fails.
        const ReadRightTaken taken(path());
        IniFile ini(path());
        EXPECT_TRUE(ini.readFailed());
        EXPECT_FALSE(ini.readError().isEmpty());
        EXPECT_EQ(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("-")),
                  QStringLiteral("-"));
        // After a failed read, writes and flush return false, so values that were never read
        // cannot be lost by writing the rest.
        EXPECT_FALSE(ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"),
                                     QStringLiteral("1. Teszt adatbázis;/x/Data;")));
        EXPECT_FALSE(ini.flush());
    }
    // The file keeps its old bytes, and no backup or other file is left in the folder.
    EXPECT_EQ(bytes(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("Morzsa.ini")));
}

TEST_F(IniFileTest, TheFirstWriteAfterEachReadKeepsThePreviousFile)
{
    const QString bak = path() + QStringLiteral(".bak");
    const auto bakBytes = [&] {
        QFile f(bak);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray first("[Screen]\r\nLeft=5\r\n");
    writeBytes(first);
    IniFile ini(path());
    ini.setBackupOnWrite(true);
    // Only the first write after a read copies the file; the second write leaves that copy as it
    // was.
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 1));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 2));
    EXPECT_EQ(bakBytes(), first);  // not the file of the first write

    const QByteArray second = bytes();
    // reload counts as a new read, so the next write copies the file as the second write left it.
    ini.reload();
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 3));
    EXPECT_EQ(bakBytes(), second);

    // Where the copy cannot be made, the file is not replaced either.
    ASSERT_TRUE(QFile::remove(bak));
    // A folder in the backup's place makes the copy fail.
    ASSERT_TRUE(QDir().mkdir(bak));
    const QByteArray third = bytes();
    ini.reload();
    EXPECT_FALSE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 4));
    EXPECT_EQ(bytes(), third);
}

TEST_F(IniFileTest, ValuesConvertLikeTheOldIniFunctions)
{
    writeBytes(
        "[S]\r\nOne=1\r\nZero=0\r\nTwo=2\r\nSpaced=  12  \r\nWord=abc\r\nEmpty=\r\n"
        "Iso=2024-01-31\r\nHu=2024.01.31\r\nHuLocale=2024. 01. 31.\r\nBad=2024-02-30\r\n");
    IniFile ini(path());
    const QString s = QStringLiteral("S");
    // Any nonzero number reads as true, and text that is not a number keeps the default.
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("One"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("Zero"), true));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Two"), false));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Word"), true));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("Word"), false));
    // readInteger trims spaces, and falls back to the default on a word or an empty value.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Spaced"), 0), 12);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Word"), 77), 77);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Empty"), 77), 77);
    EXPECT_EQ(ini.readString(s, QStringLiteral("Empty"), QStringLiteral("d")), QString());  // present, empty
    const QDate jan31(2024, 1, 31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Iso")), jan31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Hu")), jan31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("HuLocale")), jan31);
    // ISO, dotted and Hungarian locale forms all parse, but an impossible date such as 30 February
    // gives the default.
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Bad"), QDate(2000, 1, 1)), QDate(2000, 1, 1));

    ASSERT_TRUE(ini.writeDate(QStringLiteral("Archive"), QStringLiteral("LastArchive"), jan31));
    // What writeDate stores reads back through readDate in a new IniFile.
    EXPECT_EQ(IniFile(path()).readDate(QStringLiteral("Archive"), QStringLiteral("LastArchive")), jan31);
}

TEST_F(IniFileTest, ALineBreakOrControlCharacterInAValueCannotBreakTheFile)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("AlapErtek"), QStringLiteral("Udvozlet"),
                                QStringLiteral("Hello\r\n[Screen]\nFontSize=12") + QChar(0) + QStringLiteral("x\ay\tz")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Left"), 5));
    IniFile again(path());
    EXPECT_EQ(again.readSection(QStringLiteral("Screen")), QStringList(QStringLiteral("Left")));
    EXPECT_EQ(again.readString(QStringLiteral("AlapErtek"), QStringLiteral("Udvozlet")),
              QStringLiteral("Hello [Screen] FontSize=12 x y\tz"));
}

// Files the fuzzer found: what one write puts down, the next read must take back as it was.
TEST_F(IniFileTest, WhatIsWrittenReadsBackTheSame)
{
    struct Case {
        const char* what;
        QByteArray content;
    } const cases[] = {
        {"text before the first section that starts like a UTF-8 mark",
         "\r\n\xEF\xBB\xBFkorte\r\n[Adatbazis]\r\nNev=\xe9rt\xe9k\r\n"},
        {"a section without a name", "[Screen]\r\nLeft=5\r\n[]\r\nLeft=-3\r\n[Adatbazis]\r\nNev=\xe9rt\xe9k\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row adds one key, then checks that the other values survive the rewrite and a fresh
        // read.
        writeBytes(c.content);
        {
            IniFile ini(path());
            ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 7));
        }
        IniFile again(path());
        EXPECT_EQ(again.readString(QStringLiteral("Adatbazis"), QStringLiteral("Nev")), QString::fromUtf8("érték"));
        EXPECT_EQ(again.readInteger(QStringLiteral("Screen"), QStringLiteral("Left"), 5), 5);
        EXPECT_EQ(again.readInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 0), 7);
    }
}

TEST_F(IniFileTest, DeleteEraseAndBatchedWrites)
{
    writeBytes("[Adatbazis]\r\nConStr1=a;b;\r\nConStr2=c;d;\r\n[database]\r\npath=/old\r\n");
    IniFile ini(path());
    // deleteKey and eraseSection ignore case and write the file at once.
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("adatbazis"), QStringLiteral("constr1")));
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("DATABASE")));
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr2=c;d;\r\n"));

    // Between beginUpdate and endUpdate changes stay unwritten; endUpdate writes them all in one
    // go.
    ini.beginUpdate();
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("x;y;"));
    ini.deleteKey(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2"));
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr2=c;d;\r\n"));  // nothing written yet
    ASSERT_TRUE(ini.endUpdate());
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr1=x;y;\r\n"));

    // After endUpdate, a reload reads back what was written.
    ini.reload();
    EXPECT_EQ(ini.readString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1")), QStringLiteral("x;y;"));
}

TEST_F(IniFileTest, AFailedWriteReportsFalseAndKeepsTheOldFile)
{
    const QByteArray old("[Screen]\r\nLeft=5\r\n");
    writeBytes(old);
    IniFile ini(path());

    // Limit the size of files this process may write, so that the new file cannot be
    // written whole (running as root, permissions would not stop it).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the process. Ignoring it makes the
    // write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 64 bytes hold the old file but not the 200-character value.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.writeString(QStringLiteral("Screen"), QStringLiteral("Note"), QString(200, QLatin1Char('x')));
    // The limit and the handler are restored right after the write, before the results are
    // checked.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), old);
    // No half-written or temporary file is left beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList(QStringLiteral("Morzsa.ini")));

    // Once the disk takes it again, the next write brings everything to the file.
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 1));
    IniFile again(path());
    EXPECT_EQ(again.readString(QStringLiteral("Screen"), QStringLiteral("Note")).size(), 200);
}

TEST_F(IniFileTest, WritingCreatesTheMissingFolder)
{
    const QString nested = dir.path() + QStringLiteral("/a/b/Morzsa.ini");
    IniFile ini(nested);
    // The write creates both missing folders on the path.
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Printers"), QStringLiteral("nw2"), true));
    EXPECT_TRUE(IniFile(nested).readBool(QStringLiteral("Printers"), QStringLiteral("nw2"), false));
}
