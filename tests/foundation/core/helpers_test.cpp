/*
 * Exercises the core helper functions and their shared state. It covers QVariant field readers
 * with defaults, SQL literal builders that must not depend on the locale, line-based editing of
 * SQL clauses, text padding and splitting, and the printed-list header, footer and banner built
 * from the Beall settings and a service-provided width. The statement helpers run against a real
 * database folder: the fixture opens a temporary engine, creates tables, and points the helpers at
 * it with UseHelperConnection. Its TearDown closes the engine by name.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "foundation/core/clock.h"
#include "foundation/core/helpers.h"
#include "foundation/core/services.h"
#include "foundation/core/settings.h"
#include "foundation/engine/database.h"
#include "foundation/engine/query.h"
#include "foundation/engine/sql_error.h"
#include "support/test_environment.h"

namespace {

// Restores the default locale a test changed.
class LocaleGuard {
public:
    // The constructor copies the default locale and the destructor sets it back, so a test that
    // switches locales in a loop leaves the default as it found it, even when an expectation
    // fails.
    LocaleGuard() : m_saved(QLocale()) {}
    ~LocaleGuard() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

}  // namespace

// ---- Readers and literals -----------------------------------------------------------------

TEST(FieldReaders, NullGivesTheDefaultAndValuesConvert)
{
    const QVariant null;
    const QVariant typedNull(QMetaType(QMetaType::QString));  // NULL as a driver reports it
    // Both an empty QVariant and a typed NULL must fall back to the default, not to the converted
    // empty value.
    EXPECT_EQ(FieldText(null, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(FieldText(typedNull, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(FieldInt(null, 5), 5);
    EXPECT_EQ(FieldInt(typedNull, 5), 5);
    EXPECT_EQ(FieldFloat(null, 1.5), 1.5);
    EXPECT_TRUE(FieldBool(null, true));
    EXPECT_EQ(FieldDate(null, QDate(2000, 1, 1)), QDate(2000, 1, 1));

    // Without a default, FieldText writes floats with a comma, dates in the short Hungarian form,
    // times with seconds and booleans as True.
    struct TextCase {
        QVariant value;
        const char* expected;
    } const texts[] = {
        {QStringLiteral("Kovács"), "Kovács"},  {qlonglong(42), "42"},      {2350.5, "2350,5"},
        {QDate(2024, 1, 31), "2024. 01. 31."}, {QTime(14, 5), "14:05:00"}, {true, "True"},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(FieldText(c.value), QString::fromUtf8(c.expected)) << c.expected;

    // Floats round half to even, so 2.5 gives 2 and 3.5 gives 4. Text is trimmed before it is
    // parsed, and text that is not a number or a value too large for int falls back to the default
    // 7.
    struct IntCase {
        QVariant value;
        int expected;
    } const ints[] = {
        {qlonglong(41), 41}, {QStringLiteral(" 12 "), 12}, {QStringLiteral("abc"), 7}, {2.5, 2}, {3.5, 4},
        {true, 1},           {qlonglong(1) << 40, 7},  // out of range: the default
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(FieldInt(c.value, 7), c.expected) << c.value.toString().toStdString();

    // FieldFloat accepts either a comma or a dot as the decimal mark.
    EXPECT_EQ(FieldFloat(QStringLiteral("1234,5")), 1234.5);
    EXPECT_EQ(FieldFloat(QStringLiteral("1234.5")), 1234.5);
    EXPECT_EQ(FieldFloat(QStringLiteral("sok"), -1), -1);
    EXPECT_EQ(FieldFloat(qlonglong(3)), 3.0);

    EXPECT_TRUE(FieldBool(QStringLiteral("I")));
    EXPECT_FALSE(FieldBool(QStringLiteral("N"), true));
    EXPECT_TRUE(FieldBool(qlonglong(1)));
    EXPECT_FALSE(FieldBool(0));
    EXPECT_TRUE(FieldBool(QStringLiteral("?"), true));

    // Dates parse from ISO and from month/day/year text, and a date-time gives only its date part.
    EXPECT_EQ(FieldDate(QStringLiteral("2024-01-31")), QDate(2024, 1, 31));
    EXPECT_EQ(FieldDate(QStringLiteral("01/31/2024")), QDate(2024, 1, 31));
    EXPECT_EQ(FieldDate(QDateTime(QDate(2024, 1, 31), QTime(8, 0))), QDate(2024, 1, 31));
    EXPECT_EQ(FieldTime(QStringLiteral("14:05:00")), QTime(14, 5));
    EXPECT_EQ(FieldTime(QStringLiteral("14:05")), QTime(14, 5));
}

TEST(SqlLiterals, FormsDoNotDependOnTheLocale)
{
    LocaleGuard guard;
    const QLocale locales[] = {QLocale(QLocale::Hungarian, QLocale::Hungary), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Dutch, QLocale::Netherlands),
                               QLocale(QLocale::English, QLocale::UnitedStates)};
    // The same literals are expected under each of the four locales: dates in quotes as
    // month/day/year, times without seconds, floats with a dot.
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(SqlDate(QDate(2024, 1, 31)), QStringLiteral("'01/31/2024'"));
        EXPECT_EQ(SqlDate(QDateTime(QDate(2024, 12, 1), QTime(23, 59))), QStringLiteral("'12/01/2024'"));
        EXPECT_EQ(SqlTime(QTime(14, 5, 59)), QStringLiteral("'14:05'"));
        EXPECT_EQ(SqlFloat(2350.5), QStringLiteral("2350.5"));
        EXPECT_EQ(SqlFloat(FieldFloat(QStringLiteral("1234,5"))), QStringLiteral("1234.5"));
        EXPECT_EQ(SqlFloat(1234567.25), QStringLiteral("1234567.25"));
    }
    // The binary error of 0.1 + 0.2 does not reach the literal, and a negative zero prints as
    // plain 0.
    EXPECT_EQ(SqlFloat(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(SqlFloat(-0.0), QStringLiteral("0"));
    EXPECT_EQ(SqlFloat(-12), QStringLiteral("-12"));
    // Years below 1000 are padded to four digits. Invalid dates and times become the bare NULL
    // keyword, without quotes.
    EXPECT_EQ(SqlDate(QDate(987, 3, 4)), QStringLiteral("'03/04/0987'"));
    EXPECT_EQ(SqlDate(QDate()), QStringLiteral("NULL"));
    EXPECT_EQ(SqlTime(QTime()), QStringLiteral("NULL"));

    // A quote inside the text is doubled, so the whole input stays one string literal whatever it
    // contains. NULL quotes as an empty literal.
    EXPECT_EQ(SqlQuoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(SqlQuoted(QVariant()), QStringLiteral("''"));
    EXPECT_EQ(SqlQuoted(QStringLiteral("x'); DELETE FROM ugyfel; --")), QStringLiteral("'x''); DELETE FROM ugyfel; --'"));
    // SqlInt gives 0 for NULL and for text that is not a whole number, so no other text reaches
    // the statement.
    EXPECT_EQ(SqlInt(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(SqlInt(qlonglong(42)), QStringLiteral("42"));
    EXPECT_EQ(SqlInt(QStringLiteral("1; DROP TABLE rendeles")), QStringLiteral("0"));
    EXPECT_EQ(PeriodText(QDate(2024, 1, 1), QDate(2024, 1, 31)), QStringLiteral("2024.01.01 - 2024.01.31"));
}

// ---- Clause editing ----------------------------------------------------------------------

TEST(ClauseEditing, TheFirstLineBeginningWithTheKeywordIsRebuilt)
{
    // The clause helpers work line by line; here WHERE and ORDER BY each begin their own line.
    const QString customers = QStringLiteral("SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N')\nORDER BY ugyfel_nev;");
    EXPECT_EQ(ReplaceWhere(customers, QStringLiteral("(torolve = 'N') AND (ugyfel_nev LIKE 'K%')")),
              QStringLiteral(
                  "SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N') AND (ugyfel_nev LIKE 'K%')\nORDER BY ugyfel_nev;"));
    // The semicolon that closes the ORDER BY line stays after the new column list.
    EXPECT_EQ(ReplaceOrderBy(customers, QStringLiteral("cegnev")),
              QStringLiteral("SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N')\nORDER BY cegnev;"));
    // AppendWhere adds its text right after the existing condition, so the caller supplies the
    // leading AND.
    EXPECT_EQ(AppendWhere(customers, QStringLiteral(" AND (tiltott = FALSE)")),
              QStringLiteral(
                  "SELECT ugyfel.* FROM ugyfel\nWHERE (torolve = 'N') AND (tiltott = FALSE)\nORDER BY ugyfel_nev;"));

    // A keyword that does not start its line, even one after a single blank, is not a clause, and
    // the text comes back unchanged.
    struct Unchanged {
        const char* what;
        QString text;
    } const unchanged[] = {
        {"no clause line", QStringLiteral("SELECT * FROM futar;")},
        {"clause inside a line", QStringLiteral("SELECT * FROM futar WHERE futar = 'X';")},
        {"leading blank", QStringLiteral("SELECT * FROM futar\n WHERE futar = 'X'\n ORDER BY 1;")},
    };
    for (const Unchanged& c : unchanged) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReplaceWhere(c.text, QStringLiteral("1=1")), c.text);
        EXPECT_EQ(ReplaceOrderBy(c.text, QStringLiteral("2")), c.text);
    }

    // Lower-case keywords match; only the first line changes; CR LF lines stay CR LF.
    EXPECT_EQ(ReplaceWhere(QStringLiteral("SELECT *\r\nwhere a=1\r\nWHERE b=2\r\n"), QStringLiteral("c=3")),
              QStringLiteral("SELECT *\r\nWHERE c=3\r\nWHERE b=2\r\n"));
}

// ---- Text fitting and text helpers -------------------------------------------------------

TEST(TextFitting, PadAndCentre)
{
    // Each call runs while the table is built, so every row pairs a result with its expected text.
    // CenterText pads only on the left, by half the spare width rounded up: 10 - 4 leaves 3
    // spaces, while 10 - 3 gives 3.5 and so 4 spaces.
    struct Case {
        const char* what;
        QString actual;
        QString expected;
    } const cases[] = {
        {"PadRight cuts", PadRight(QStringLiteral("Kovács Péter"), 10), QStringLiteral("Kovács Pét")},
        {"PadRight pads", PadRight(QStringLiteral("Pizza"), 10), QStringLiteral("Pizza     ")},
        {"PadRight NULL", PadRight(QVariant(), 4), QStringLiteral("    ")},
        {"PadRight no width", PadRight(QStringLiteral("abc"), -2), QString()},
        {"PadLeft pads", PadLeft(QStringLiteral("1 250"), 10), QStringLiteral("     1 250")},
        {"PadLeft never cuts", PadLeft(QStringLiteral("123456"), 3), QStringLiteral("123456")},
        {"PadLeft NULL", PadLeft(QVariant(), 3), QStringLiteral("   ")},
        {"Center 4 in 10", CenterText(QStringLiteral("abcd"), 10), QStringLiteral("   abcd")},
        {"Center 3 in 10", CenterText(QStringLiteral("abc"), 10), QStringLiteral("    abc")},
        {"Center cuts", CenterText(QStringLiteral("abcdefghijkl"), 10), QStringLiteral("abcdefghij")},
        {"Center no width", CenterText(QStringLiteral("abc"), 0), QString()},
        {"Center negative width", CenterText(QStringLiteral("abc"), -5), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(TextHelpers, FieldsCharactersAndNumbers)
{
    // Field numbers start at 1, so 0 gives an empty string. Because the entry ends with a
    // separator, field 3 exists but is empty.
    const QString entry = QString::fromUtf8("1. Teszt adatbázis;C:\\Data;");
    EXPECT_EQ(NthField(QStringLiteral(";"), entry, 1), QString::fromUtf8("1. Teszt adatbázis"));
    EXPECT_EQ(NthField(QStringLiteral(";"), entry, 2), QStringLiteral("C:\\Data"));
    EXPECT_EQ(NthField(QStringLiteral(";"), entry, 3), QString());
    EXPECT_EQ(NthField(QStringLiteral(";"), entry, 9), QString());
    EXPECT_EQ(NthField(QStringLiteral(";"), entry, 0), QString());
    EXPECT_EQ(NthField(QStringLiteral(";,"), QStringLiteral("a,,b;c"), 2), QString());  // empty fields count
    // Every character of the first argument is a separator, so a,,b;c splits into a, an empty
    // field, b and c.
    EXPECT_EQ(NthField(QStringLiteral(";,"), QStringLiteral("a,,b;c"), 4), QStringLiteral("c"));

    // A minus sign is dropped and surrounding spaces or a trailing word are allowed. A comma or
    // dot inside the digits, no digits at all, or a value too large for int gives 0.
    struct NumberCase {
        const char* text;
        int expected;
    } const numbers[] = {
        {"12 db", 12}, {"12,5", 0}, {"1.000", 0}, {"", 0}, {"db", 0}, {" 007 ", 7}, {"-5", 5}, {"99999999999", 0},
    };
    for (const NumberCase& c : numbers)
        EXPECT_EQ(ParseNumber(QString::fromUtf8(c.text)), c.expected) << c.text;

    // For NULL, ReplaceChar gives an empty string.
    EXPECT_EQ(ReplaceChar(QStringLiteral("a.b.c"), QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("a,b,c"));
    EXPECT_EQ(ReplaceChar(QVariant(), QLatin1Char('.'), QLatin1Char(',')), QString());
    EXPECT_EQ(CountChar(QLatin1Char(';'), entry), 2);
    // JoinLines accepts both LF and CR LF line breaks. After a final line break, the result ends
    // in the separator without its trailing space.
    EXPECT_EQ(JoinLines(QStringLiteral("a\r\nb\nc"), QStringLiteral("|")), QStringLiteral("a|b|c"));
    EXPECT_EQ(JoinLines(QStringLiteral("a\nb\n"), QStringLiteral(", ")), QStringLiteral("a, b,"));
    EXPECT_EQ(JoinLines(QString(), QStringLiteral("|")), QString());

    // Letters are lowered and accented letters become underscores. Spaces, slashes and other marks
    // become dashes, while dots stay, so a path with ../ can no longer name another folder once
    // its slashes are gone.
    EXPECT_EQ(SafeFileName(QString::fromUtf8("Napi összesítő: 2024/01?")), QStringLiteral("napi-_sszes_t_--2024-01-"));
    EXPECT_EQ(SafeFileName(QStringLiteral("A!\"#%&'*+/:?@\\B")), QStringLiteral("a-------------b"));  // 13 marks
    EXPECT_EQ(SafeFileName(QStringLiteral("../../etc/passwd")), QStringLiteral("..-..-etc-passwd"));

    // The first argument is the divisor: 10 / 4 gives 2.5, and a zero divisor gives 0 instead of
    // infinity.
    EXPECT_EQ(SafeDivide(4, 10), 2.5);
    EXPECT_EQ(SafeDivide(0, 10), 0);
    EXPECT_EQ(DateYear(QDate(2024, 2, 29)), 2024);
    EXPECT_EQ(DateMonth(QDate(2024, 2, 29)), 2);
    // ISO 8601 weeks: week 1 holds the year's first Thursday. So 3 January 2021 still falls in
    // week 53 of 2020, and 30 December 2024 already falls in week 1 of 2025.
    struct WeekCase {
        QDate date;
        int week;
    } const weeks[] = {
        {QDate(2021, 1, 3), 53},  {QDate(2021, 1, 4), 1},    {QDate(2024, 1, 1), 1},
        {QDate(2024, 12, 30), 1}, {QDate(2026, 12, 31), 53},
    };
    for (const WeekCase& c : weeks)
        EXPECT_EQ(IsoWeek(c.date), c.week) << c.date.toString().toStdString();
}

TEST(ListConveniences, PositionTextAndDarkerColour)
{
    EXPECT_EQ(RecordPosText(25, 3), QStringLiteral("25: 3"));
    EXPECT_EQ(RecordPosText(0, 0), QStringLiteral("0: 0"));
    // Each channel drops by the amount and stops at 0: red 5 - 10 stays at 0, while 100 and 255
    // become 90 and 245.
    EXPECT_EQ(DarkenColour(QColor(5, 100, 255), 10), QColor(0, 90, 245));
    EXPECT_EQ(DarkenColour(QColor(255, 255, 185), 10), QColor(245, 245, 175));
}

// ---- Printed-list blocks -------------------------------------------------------------------

class PrintBlocks : public ::testing::Test {
protected:
    // Beall is shared settings state. The owner name, address and phone set here are the three
    // lines the header centres.
    void SetUp() override
    {
        Beall.TulajNev = QStringLiteral("Morzsa Bisztró");
        Beall.TulajCim = QStringLiteral("1111 Budapest, Fő utca 1.");
        Beall.TulajTelefon = QStringLiteral("+36 1 234 5678");
    }

    // Tests set profileOneWidth, the width hook the print blocks use, through this member.
    ScopedServices m_services;

private:
    // Pins the moment that the footer prints as its timestamp.
    TestEnvironment m_env{QDateTime(QDate(2024, 3, 9), QTime(20, 15, 7))};
};

TEST_F(PrintBlocks, HeaderAndFooterUseProfileOnesWidth)
{
    m_services->profileOneWidth = [] { return 40; };
    QStringList lines{QStringLiteral("before")};
    PrintHeaderBlock(lines, QStringLiteral("Futárok"));
    // Each line is centred in the width of 40 with left spaces only, half the spare width rounded
    // up. For the 7-letter title, (40 - 7) / 2 = 16.5 gives 17 spaces, written here as 20 - 3.
    EXPECT_EQ(lines, QStringList({QStringLiteral("before"), QString(),
                                  QString(20 - 7, QLatin1Char(' ')) + QStringLiteral("Morzsa Bisztró"),
                                  QString(20 - 12, QLatin1Char(' ')) + QStringLiteral("1111 Budapest, Fő utca 1."),
                                  QString(20 - 7, QLatin1Char(' ')) + QStringLiteral("+36 1 234 5678"), QString(),
                                  QString(20 - 3, QLatin1Char(' ')) + QStringLiteral("Futárok"), QString()}));

    lines.clear();
    // The footer holds a blank line, the pinned moment, the version banner with the maker address
    // filling exactly the width, and four blank lines.
    PrintFooterBlock(lines);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.at(0), QString());
    EXPECT_EQ(lines.at(1), QStringLiteral("2024.03.09 20:15:07"));
    EXPECT_EQ(lines.at(2),
              QStringLiteral("Morzsa V17.0.1.503").leftJustified(40 - int(MakerAddress().size())) + MakerAddress());
    EXPECT_EQ(lines.at(2).size(), 40);
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(lines.at(i), QString());
}

TEST_F(PrintBlocks, WithoutProfileOneTheWidthIsZero)
{
    // With no width hook the width is 0, so all seven header lines come out empty.
    m_services->profileOneWidth = nullptr;
    QStringList lines;
    PrintHeaderBlock(lines, QStringLiteral("Futárok"));
    EXPECT_EQ(lines, QStringList(7, QString()));
}

TEST_F(PrintBlocks, BannerLineFollowsCharCount)
{
    // The banner's left part is padded to 25 plus CharCount, and the maker address follows it.
    // CharCount may be negative.
    for (int charCount : {0, -2, 5}) {
        Beall.CharCount = charCount;
        const QString banner = BannerLine();
        EXPECT_EQ(banner.left(25 + charCount), QStringLiteral("Morzsa V17.0.1.503").leftJustified(25 + charCount));
        EXPECT_EQ(banner.mid(25 + charCount), MakerAddress());
    }
    Beall.CharCount = -10;  // narrower than the banner: the banner is cut
    // With 25 - 10 = 15 columns, only the first 15 characters of the version text remain.
    EXPECT_EQ(BannerLine(), QStringLiteral("Morzsa V17.0.1.") + MakerAddress());
}

// ---- Statement helpers on a real data folder ------------------------------------------------

namespace {

class StatementHelpers : public ::testing::Test {
protected:
    // Each test gets a new temporary folder opened under kConn, with two tables; ugyfelkod has the
    // same name as its key column.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QSqlDatabase db = OpenEngine(m_dir.path(), kConn, true);
        ExecStatement(db, QStringLiteral("CREATE TABLE rendeles (rendeles AUTOINC, datum DATE, hetnapja INT, "
                                         "ar FLOAT, megjegyzes CHAR(40), PRIMARY KEY(rendeles))"));
        ExecStatement(db, QStringLiteral("CREATE TABLE ugyfelkod (ugyfelkod INT, PRIMARY KEY(ugyfelkod))"));
    }
    // The engine is closed by name, so the next test can open a fresh folder under the same name.
    void TearDown() override { CloseEngine(kConn); }

    static constexpr const char* kConn = "core-helpers-test";
    // Members are built before SetUp runs, so the helpers already point at kConn by the time it is
    // opened.
    UseHelperConnection m_use{QString::fromLatin1(kConn)};

private:
    // The folder is removed when the fixture is destroyed, after TearDown has closed the
    // connection.
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(StatementHelpers, NextIdIsTheHighestPlusOne)
{
    // On an empty table the next id is 1. With one argument, the table name also serves as the
    // column name.
    EXPECT_EQ(NextId(QStringLiteral("rendeles"), QStringLiteral("rendeles")), 1);
    EXPECT_EQ(NextId(QStringLiteral("ugyfelkod")), 1);  // table named like the column
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum) VALUES (41, '01/31/2024');"));
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum) VALUES (7, '01/31/2024');"));
    // The result is the highest id plus one, 41 + 1, whatever order the rows were inserted in.
    EXPECT_EQ(NextId(QStringLiteral("rendeles"), QStringLiteral("rendeles")), 42);
    ExecSql(QStringLiteral("INSERT INTO ugyfelkod (ugyfelkod) VALUES (100);"));
    EXPECT_EQ(NextId(QStringLiteral("ugyfelkod")), 101);
}

TEST_F(StatementHelpers, QueriesGiveTheFirstValueOrTheDefault)
{
    const QString max = QStringLiteral("SELECT MAX(rendeles) FROM rendeles;");
    EXPECT_EQ(QueryInt(max, -1), -1);  // MAX over no rows is NULL
    EXPECT_EQ(QueryText(QStringLiteral("SELECT megjegyzes FROM rendeles;"), QStringLiteral("nincs")),
              QStringLiteral("nincs"));
    const QDateTime noDate(QDate(2000, 1, 1), QTime(0, 0));
    // With no rows at all, QueryDate returns the given default.
    EXPECT_EQ(QueryDate(QStringLiteral("SELECT datum FROM rendeles;"), noDate), noDate);

    ExecSql(QStringLiteral(
        "INSERT INTO rendeles (rendeles, datum, ar, megjegyzes) VALUES (5, '02/29/2024', 2350.5, 'O''Brien');"));
    // Row 6 holds NULLs, so queries that read it return their defaults.
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, ar) VALUES (6, NULL, NULL);"));
    EXPECT_EQ(QueryInt(max, -1), 6);
    EXPECT_EQ(QueryText(QStringLiteral("SELECT megjegyzes FROM rendeles WHERE rendeles = 5;"), QString()),
              QStringLiteral("O'Brien"));
    EXPECT_EQ(QueryText(QStringLiteral("SELECT megjegyzes FROM rendeles WHERE rendeles = 6;"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(QueryDate(QStringLiteral("SELECT datum FROM rendeles WHERE rendeles = 5;"), noDate),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    // MAX skips the NULL date of row 6 and finds the date of row 5.
    EXPECT_EQ(QueryDate(QStringLiteral("SELECT MAX(datum) FROM rendeles;"), noDate),
              QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(QueryDate(QStringLiteral("SELECT datum FROM rendeles WHERE rendeles = 6;"), noDate), noDate);
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT ar FROM rendeles WHERE rendeles = 5;"), 0), 2350);  // half to even
    // SqlDate builds the literal the engine compares with the stored date.
    EXPECT_EQ(QueryInt(QStringLiteral("SELECT COUNT(*) FROM rendeles WHERE datum = ") + SqlDate(QDate(2024, 2, 29)) +
                           QLatin1Char(';'),
                       0),
              1);
}

TEST_F(StatementHelpers, ErrorsReachTheCaller)
{
    // Engine errors come out as SqlError exceptions, not as default values.
    EXPECT_THROW(ExecSql(QStringLiteral("INSERT INTO nincsilyen (a) VALUES (1);")), SqlError);
    EXPECT_THROW(QueryInt(QStringLiteral("SELECT MAX(x) FROM nincsilyen;"), 0), SqlError);
    EXPECT_THROW(NextId(QStringLiteral("nincsilyen")), SqlError);
}

TEST_F(StatementHelpers, HelpersFollowTheChosenConnection)
{
    // Another folder, opened under another name: the helpers see its table only while
    // they are pointed at it.
    QTemporaryDir other;
    {
        // Only the local handle goes out of scope here; the connection is closed by name at the
        // end of the test.
        const QSqlDatabase db = OpenEngine(other.path(), QStringLiteral("core-helpers-other"), true);
        ExecStatement(db, QStringLiteral("CREATE TABLE futar (futar CHAR(10), PRIMARY KEY(futar))"));
    }
    {
        // For its lifetime, the guard points every helper at the other connection. When it ends,
        // the previous name comes back, as the checks after the block show.
        UseHelperConnection use(QStringLiteral("core-helpers-other"));
        EXPECT_EQ(HelperConnection(), QStringLiteral("core-helpers-other"));
        EXPECT_NO_THROW(ExecSql(QStringLiteral("INSERT INTO futar (futar) VALUES ('X');")));
        // The other folder has no rendeles table, so the helpers are no longer reading the
        // fixture's folder.
        EXPECT_THROW(NextId(QStringLiteral("rendeles")), SqlError);
    }
    EXPECT_EQ(HelperConnection(), QString::fromLatin1(kConn));
    EXPECT_EQ(NextId(QStringLiteral("rendeles")), 1);
    CloseEngine(QStringLiteral("core-helpers-other"));
}

TEST_F(StatementHelpers, FillWeekdaysNumbersMondayOneToSundaySeven)
{
    // Only rows whose weekday is NULL or 0 get one, numbered 1 for Monday to 7 for Sunday. A row
    // without a date stays NULL.
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, hetnapja) VALUES (1, '01/01/2024', NULL);"));
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, hetnapja) VALUES (2, '01/07/2024', 0);"));
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, hetnapja) VALUES (3, '01/07/2024', NULL);"));
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, hetnapja) VALUES (4, '01/03/2024', 5);"));
    ExecSql(QStringLiteral("INSERT INTO rendeles (rendeles, datum, hetnapja) VALUES (5, NULL, NULL);"));
    FillWeekdays();
    // -1 stands for a NULL weekday, the default QueryInt returns.
    const auto weekday = [](int id) {
        return QueryInt(QStringLiteral("SELECT hetnapja FROM rendeles WHERE rendeles = %1;").arg(id), -1);
    };
    EXPECT_EQ(weekday(1), 1);  // Monday 1 January 2024
    EXPECT_EQ(weekday(2), 7);  // Sunday 7 January 2024
    EXPECT_EQ(weekday(3), 7);
    EXPECT_EQ(weekday(4), 5);  // already set: left alone
    EXPECT_EQ(weekday(5), -1);  // no date, no weekday
    EXPECT_NO_THROW(FillWeekdays());  // nothing left to fill
}
