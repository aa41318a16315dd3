/*
 * Checks the text formatting helpers against fixed inputs: FormatFloat with the number masks, the
 * date and time mask formatters with Hungarian month and day names, the short date and long time
 * texts, RoundHalfEven, and the Clock that can be pinned to one moment. Each table test runs every
 * row under SCOPED_TRACE, so a failing row names its mask or value. Clock is set through static
 * calls, so its test resets it before finishing and then checks that Now is back near the system
 * time.
 */
#include <gtest/gtest.h>

#include "foundation/core/clock.h"
#include "foundation/core/format.h"

TEST(FormatFloat, MasksOfTheScreensAndReports)
{
    // One row per mask. The expected text uses a comma as the decimal mark and a space as the
    // group gap, and the value is passed in as a double.
    struct Case {
        const char* mask;
        double value;
        const char* expected;
    } const cases[] = {
        {"### ### ##0", 1234567, "1 234 567"},
        {"### ### ##0", 42, "42"},  // no group gaps in front of the first digit
        {"### ### ##0", 0, "0"},
        {"### ### ##0", 1234.5, "1 235"},  // halves away from zero
        {"### ### ##0", -1234.5, "-1 235"},
        {"### ### ##0", -0.4, "0"},  // no sign on a rounded zero
        {"### ### ##0", 1234567890, "1234 567 890"},  // more digits than the mask: all go in front
        {"00000", 42, "00042"},
        {"00000", 123456, "123456"},
        {"######0.00", 1234.5, "1234,50"},
        {"######0.00", 0.005, "0,01"},
        {"######0.00", 2.675, "2,68"},  // the decimal number, not its binary neighbour 2.67499...
        {"### ### ##0.00", 1234567.891, "1 234 567,89"},
        {"### ### ##0.00", -0.125, "-0,13"},
        {"### ### ##0.0", 999.96, "1 000,0"},
        {"########0", 2350.5, "2351"},
        {"0.00", -0.001, "0,00"},
        {"0", 0.5, "1"},
        {"#", 0, ""},
        {"0.##", 5, "5"},
        {"0.##", 5.1, "5,1"},
        {"#,##0", 1234567, "1 234 567"},
        {"#,##0.00 Ft", 1234.5, "1 234,50 Ft"},
        {"#,##0", 12, "12"},
        {"0 Ft", 250, "250 Ft"},
        {"0;(0);'nulla'", -5, "(5)"},
        {"0;(0);'nulla'", 0, "nulla"},
        {"0;(0);'nulla'", 7, "7"},
    };
    for (const Case& c : cases) {
        // std::to_string prints the value into the trace, so rows that share a mask can still be
        // told apart.
        SCOPED_TRACE(std::string(c.mask) + " / " + std::to_string(c.value));
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mask), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(FormatDateTime, MasksOfTheScreensAndReports)
{
    // Every expected string below comes from this one moment, 2024-01-05 09:07:03.
    const QDateTime moment(QDate(2024, 1, 5), QTime(9, 7, 3));  // a Friday
    struct Case {
        const char* mask;
        const char* expected;
    } const cases[] = {
        {"yyyy.mm.dd", "2024.01.05"},
        {"hh:mm", "09:07"},  // "mm" after "hh" means minutes
        {"HH:mm", "09:07"},
        {"hh:nn", "09:07"},
        {"yyyy.mm.dd hh:mm:ss", "2024.01.05 09:07:03"},
        {"yyyy.mmmm.dd hh:mm:ss", "2024.január.05 09:07:03"},
        {"yyyy.mm.dd. hh:nn:ss", "2024.01.05. 09:07:03"},
        {"yyyymmdd-hhnnss", "20240105-090703"},
        {"mm.dd.yyyy", "01.05.2024"},
        {"d/m/yy", "5.1.24"},
        {"dddd, mmm", "péntek, jan."},
        {"'Nap:' dd", "Nap: 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(FormatDateTimeMask(QString::fromUtf8(c.mask), moment), QString::fromUtf8(c.expected));
    }

    // The long month token is checked for all twelve months, indexed by m - 1 because months count
    // from one.
    const char* const months[] = {"január", "február",   "március",    "április", "május",    "június",
                                  "július", "augusztus", "szeptember", "október", "november", "december"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDateMask(QStringLiteral("mmmm"), QDate(2024, m, 1)), QString::fromUtf8(months[m - 1]));

    EXPECT_EQ(FormatDateMask(QStringLiteral("yyyy.mm.dd"), QDate(2024, 12, 31)), QStringLiteral("2024.12.31"));
    EXPECT_EQ(FormatTimeMask(QStringLiteral("hh:nn"), QTime(23, 59)), QStringLiteral("23:59"));
    // An invalid date or time gives an empty string, not zeros or a placeholder.
    EXPECT_EQ(FormatDateMask(QStringLiteral("yyyy.mm.dd"), QDate()), QString());
    EXPECT_EQ(FormatTimeMask(QStringLiteral("hh:nn"), QTime()), QString());
}

TEST(FormatDateTime, HungarianShortDateAndLongTime)
{
    EXPECT_EQ(ShortDateText(QDate(2024, 1, 31)), QStringLiteral("2024. 01. 31."));
    EXPECT_EQ(LongTimeText(QTime(14, 5, 0)), QStringLiteral("14:05:00"));
    // In the long time the hour has no leading zero, while minutes and seconds always keep two
    // digits.
    EXPECT_EQ(LongTimeText(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    EXPECT_EQ(ShortDateText(QDate()), QString());
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    // Only exact halves go to the even neighbour: 112.5 goes down to 112 but 113.5 goes up to 114,
    // while 2.4999 and 2.5001 round to the nearest.
    struct Case {
        double value, expected;
    } const cases[] = {
        {112.5, 112}, {113.5, 114}, {1125.0, 1125}, {0.5, 0},    {1.5, 2},
        {-2.5, -2},   {-3.5, -4},   {2.4999, 2},    {2.5001, 3}, {-0.4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.expected);
    }
}

TEST(Clock, AFixedMomentUntilReset)
{
    const QDateTime fixed(QDate(2024, 1, 7), QTime(18, 30, 0));
    // From Set until Reset, Now, Today and Time all report the pinned moment. Reset must run
    // before the test ends, because the Clock state outlives the test.
    Clock::Set(fixed);
    EXPECT_EQ(Clock::Now(), fixed);
    EXPECT_EQ(Clock::Today(), QDate(2024, 1, 7));
    EXPECT_EQ(Clock::Time(), QTime(18, 30, 0));
    Clock::Reset();
    // After Reset, Now follows the real time again; five seconds of slack allow for a slow run.
    EXPECT_LE(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())), 5);
}
