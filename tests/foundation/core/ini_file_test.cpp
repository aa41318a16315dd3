#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "foundation/core/codec.h"
#include "foundation/core/ini_file.h"

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/Morzsa.ini"); }

    void writeBytes(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray bytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace

TEST(Codec, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(ToWin1250(FromWin1250(all)), all);
}

TEST(Codec, HungarianLettersAndUnmappableCharacters)
{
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
    EXPECT_EQ(bytes(), QByteArray("[AlapErtek]\r\nUdvozlet=K\xf6sz\xf6nj\xfck, hogy n\xe1lunk v\xe1s\xe1rolt\r\n"
                                  "\r\n[Nyomtatas]\r\nGrafikus=0\r\n"
                                  "\r\n[Screen]\r\nLeft=-3\r\n"));
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase)
{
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
    writeBytes("; written by hand\n[frm_Futar]\nLeft=120\nTop=80\n[Screen]\n; main window\nLeft=5\n"
               "Extra=\xe9rt\xe9k\n[Zzz]\nx=1\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Left"), 7));
    EXPECT_EQ(bytes(), QByteArray("; written by hand\r\n\r\n[frm_Futar]\r\nLeft=120\r\nTop=80\r\n"
                                  "\r\n[Screen]\r\n; main window\r\nLeft=7\r\nExtra=\xe9rt\xe9k\r\n"
                                  "\r\n[Zzz]\r\nx=1\r\n"));
    EXPECT_EQ(ini.readSection(QStringLiteral("Screen")), QStringList({QStringLiteral("Left"), QStringLiteral("Extra")}));
}

TEST_F(IniFileTest, DamagedOrMissingFilesReadAsEmpty)
{
    QByteArray binary;
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 37 + 11) % 256));
    struct Case {
        const char* what;
        bool create;
        QByteArray content;
        int expectedLeft;  // -1: default
    } const cases[] = {
        {"missing", false, {}, -1},
        {"empty", true, {}, -1},
        {"binary", true, binary, -1},
        {"NUL inside text", true, QByteArray("[Screen]\r\nLeft=5\r\n\0\0\0", 21), -1},
        {"cut inside a section name", true, QByteArray("[Scr"), -1},
        {"cut inside a key", true, QByteArray("[Screen]\r\nLe"), -1},
        {"cut after a whole key", true, QByteArray("[Screen]\r\nLeft=5\r\nTo"), 5},
        {"cut without the last line break", true, QByteArray("[Screen]\r\nLeft=5"), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        if (c.create)
            writeBytes(c.content);
        IniFile ini(path());
        EXPECT_EQ(ini.readInteger(QStringLiteral("Screen"), QStringLiteral("Left"), -1), c.expectedLeft);
        EXPECT_EQ(ini.readInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 10), 10);
        EXPECT_EQ(ini.readString(QStringLiteral("Screen"), QStringLiteral("Top"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_FALSE(ini.readDate(QStringLiteral("Archive"), QStringLiteral("LastArchive")).isValid());

        // The next write leaves a file that reads back.
        ASSERT_TRUE(ini.writeInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 3));
        IniFile again(path());
        EXPECT_EQ(again.readInteger(QStringLiteral("Screen"), QStringLiteral("Top"), 10), 3);
    }
}

TEST_F(IniFileTest, ValuesConvertLikeTheOldIniFunctions)
{
    writeBytes("[S]\r\nOne=1\r\nZero=0\r\nTwo=2\r\nSpaced=  12  \r\nWord=abc\r\nEmpty=\r\n"
               "Iso=2024-01-31\r\nHu=2024.01.31\r\nHuLocale=2024. 01. 31.\r\nBad=2024-02-30\r\n");
    IniFile ini(path());
    const QString s = QStringLiteral("S");
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("One"), false));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("Zero"), true));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Two"), false));
    EXPECT_TRUE(ini.readBool(s, QStringLiteral("Word"), true));
    EXPECT_FALSE(ini.readBool(s, QStringLiteral("Word"), false));
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Spaced"), 0), 12);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Word"), 77), 77);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Empty"), 77), 77);
    EXPECT_EQ(ini.readString(s, QStringLiteral("Empty"), QStringLiteral("d")), QString());  // present, empty
    const QDate jan31(2024, 1, 31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Iso")), jan31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Hu")), jan31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("HuLocale")), jan31);
    EXPECT_EQ(ini.readDate(s, QStringLiteral("Bad"), QDate(2000, 1, 1)), QDate(2000, 1, 1));

    ASSERT_TRUE(ini.writeDate(QStringLiteral("Archive"), QStringLiteral("LastArchive"), jan31));
    EXPECT_EQ(IniFile(path()).readDate(QStringLiteral("Archive"), QStringLiteral("LastArchive")), jan31);
}

TEST_F(IniFileTest, ALineBreakInAValueCannotStartAnotherKey)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("AlapErtek"), QStringLiteral("Udvozlet"),
                                QStringLiteral("Hello\r\n[Screen]\nFontSize=12")));
    IniFile again(path());
    EXPECT_FALSE(again.sectionExists(QStringLiteral("Screen")));
    EXPECT_EQ(again.readString(QStringLiteral("AlapErtek"), QStringLiteral("Udvozlet")),
              QStringLiteral("Hello [Screen] FontSize=12"));
}

TEST_F(IniFileTest, DeleteEraseAndBatchedWrites)
{
    writeBytes("[Adatbazis]\r\nConStr1=a;b;\r\nConStr2=c;d;\r\n[database]\r\npath=/old\r\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.deleteKey(QStringLiteral("adatbazis"), QStringLiteral("constr1")));
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("DATABASE")));
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr2=c;d;\r\n"));

    ini.beginUpdate();
    ini.writeString(QStringLiteral("Adatbazis"), QStringLiteral("ConStr1"), QStringLiteral("x;y;"));
    ini.deleteKey(QStringLiteral("Adatbazis"), QStringLiteral("ConStr2"));
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr2=c;d;\r\n"));  // nothing written yet
    ASSERT_TRUE(ini.endUpdate());
    EXPECT_EQ(bytes(), QByteArray("[Adatbazis]\r\nConStr1=x;y;\r\n"));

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
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.writeString(QStringLiteral("Screen"), QStringLiteral("Note"), QString(200, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(bytes(), old);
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
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Printers"), QStringLiteral("nw2"), true));
    EXPECT_TRUE(IniFile(nested).readBool(QStringLiteral("Printers"), QStringLiteral("nw2"), false));
}
