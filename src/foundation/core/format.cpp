/*
 * Turns numbers and dates into display text through masks. FormatFloat splits a number mask into
 * sections and parses the chosen section into MaskItems. It converts the value into a Decimal of
 * at most fifteen significant digits, rounds it at the section's decimal places, and lays the
 * digits into the items with applySection. FormatDateTimeMask walks a date mask once and gathers
 * each run of one letter into a token; the date-only and time-only entry points wrap their value
 * in a QDateTime and go through it. ShortDateText and LongTimeText are the fixed forms that masks
 * and callers reuse.
 */
#include "foundation/core/format.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Number masks

// |value| = 0.digits x 10^exp; digits without leading or trailing zeros, empty for zero.
struct Decimal {
    QString digits;
    int exp = 0;
    bool isZero() const { return digits.isEmpty(); }
};

// Fifteen significant digits, as a double holds them, so that 2.675 rounds like the
// decimal number the user sees and not like its binary neighbour 2.67499999...
Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0)
        return d;
    // The 'e' form with 14 decimals gives one digit before the point and fourteen after it. For
    // 2.675 it gives "2.67500000000000e+00": digits "2675" once the zeros are chopped, and exp 1,
    // since the +1 turns d.ddd x 10^e into 0.dddd x 10^(e+1).
    const QString s = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    d.digits = s.left(1) + s.mid(2, e - 2);
    d.exp = s.mid(e + 1).toInt() + 1;
    while (d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
    return d;
}

// Half away from zero at `decimals` places after the point.
void roundTo(Decimal& d, int decimals)
{
    if (d.isZero())
        return;
    // keep is how many leading digits survive. For 2.675 at two decimals, exp is 1, so keep is 3,
    // and the fourth digit '5' rounds "267" up to "268".
    const int keep = d.exp + decimals;
    // Here the first significant digit lies more than one place past the last kept decimal, so the
    // value becomes zero: 0.0004 at two decimals has exp -3 and keep -1.
    if (keep < 0) {
        d = Decimal();
        return;
    }
    // The value has no more digits than the mask keeps, so there is nothing to round.
    if (keep >= d.digits.size())
        return;
    const bool up = d.digits.at(keep) >= QLatin1Char('5');
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits.at(i) == QLatin1Char('9')) {
                d.digits[i] = QLatin1Char('0');
            } else {
                d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
                break;
            }
        }
        // A carry runs out of the first digit. For 9.995 at two decimals, "999" becomes "000",
        // then a leading 1 is added and exp becomes 2, giving 10. With keep 0 (0.006 at two
        // decimals) the loop never runs, and this branch turns the value into 0.01.
        if (i < 0) {
            d.digits.prepend(QLatin1Char('1'));
            ++d.exp;
        }
    }
    while (d.digits.endsWith(QLatin1Char('0')))
        d.digits.chop(1);
}

QString integerDigits(const Decimal& d)
{
    // Zeros fill the integer part past the stored digits: digits "12" with exp 4 give "1200". A
    // value below one has no integer digits at all.
    if (d.isZero() || d.exp <= 0)
        return QString();
    return d.digits.left(d.exp).leftJustified(d.exp, QLatin1Char('0'));
}

QString fractionDigits(const Decimal& d, int decimals)
{
    QString out;
    for (int i = 0; i < decimals; ++i) {
        // A negative position is a zero between the point and the first significant digit: 0.05
        // (digits "5", exp -1) at two decimals gives "05".
        const int p = d.exp + i;
        out += (p < 0 || p >= d.digits.size()) ? QLatin1Char('0') : d.digits.at(p);
    }
    return out;
}

struct MaskItem {
    enum Kind { Digit, Point, Comma, Literal } kind;
    QString text;  // '0' or '#' for Digit, the text for Literal
};

std::vector<QString> splitSections(const QString& mask)
{
    // The list starts with one empty section, so a mask without ';' is a single section. A ';'
    // inside quotes does not split, and the quote characters stay in the section text for
    // parseSection to read.
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

std::vector<MaskItem> parseSection(const QString& section)
{
    std::vector<MaskItem> items;
    bool point = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            items.push_back({MaskItem::Digit, QString(c)});
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            items.push_back({MaskItem::Point, QString()});
        } else if (c == QLatin1Char(',') && !point) {
            items.push_back({MaskItem::Comma, QString()});
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text runs to the matching quote, or to the end when the quote is never
            // closed. Setting i to the closing quote lets the loop's increment step past it.
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            items.push_back({MaskItem::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else {
            items.push_back({MaskItem::Literal, QString(c)});
        }
    }
    return items;
}

int decimalsOf(const std::vector<MaskItem>& items)
{
    int n = 0;
    bool afterPoint = false;
    for (const MaskItem& it : items) {
        if (it.kind == MaskItem::Point)
            afterPoint = true;
        else if (afterPoint && it.kind == MaskItem::Digit)
            ++n;
    }
    return n;
}

QString groupByThousands(const QString& digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A space goes before each digit that starts a group of three, counted from the right:
        // "1234567" gives "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return out;
}

QString applySection(const std::vector<MaskItem>& items, const Decimal& d)
{
    // Split the items at the decimal point.
    std::vector<MaskItem> intItems, fracItems;
    bool afterPoint = false, hasPoint = false, hasComma = false;
    for (const MaskItem& it : items) {
        if (it.kind == MaskItem::Point) {
            afterPoint = hasPoint = true;
            continue;
        }
        if (it.kind == MaskItem::Comma) {
            hasComma = true;
            continue;
        }
        (afterPoint ? fracItems : intItems).push_back(it);
    }
    Q_UNUSED(hasPoint);

    int placeholders = 0, firstZero = -1;
    for (const MaskItem& it : intItems) {
        if (it.kind != MaskItem::Digit)
            continue;
        if (firstZero < 0 && it.text == QLatin1String("0"))
            firstZero = placeholders;
        ++placeholders;
    }
    QString digits = integerDigits(d);
    // The leftmost '0' placeholder sets the least count of integer digits. "### ### ##0" has nine
    // placeholders with its first '0' at index 8, so at least one digit is shown and zero shows as
    // "0"; "00000" pads 42 to "00042".
    const int minDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    if (digits.size() < minDigits)
        digits = digits.rightJustified(minDigits, QLatin1Char('0'));

    QString out;
    bool started = false;  // a digit has been written
    bool inDigits = false;  // past the first placeholder
    int index = 0;
    if (hasComma) {
        // A comma asks for the thousands separator between every three digits; text
        // before the first and after the last placeholder stays where it is.
        int seen = 0;
        // In the comma form the whole grouped number is written at the first placeholder. Literals
        // between placeholders are dropped; only those before the first placeholder or after the
        // last are kept.
        for (const MaskItem& it : intItems) {
            if (it.kind == MaskItem::Digit) {
                if (seen++ == 0)
                    out += groupByThousands(digits);
            } else if (seen == 0 || seen == placeholders) {
                out += it.text;
            }
        }
    } else {
        // offset lines the number's last digit up with the last placeholder. For 42 in "### ###
        // ##0" the offset is -7, so the first seven placeholders and both spaces are skipped and
        // "42" is written. 1234567 starts at the third placeholder and keeps both spaces, giving
        // "1 234 567".
        const int offset = int(digits.size()) - placeholders;
        for (const MaskItem& it : intItems) {
            if (it.kind == MaskItem::Digit) {
                const int pos = offset + index;
                // The first placeholder takes every digit the mask has no room for. 12345 in "##0"
                // has offset 2, so it writes "123", and the other two placeholders write "4" and
                // "5".
                if (index == 0 && pos > 0) {
                    out += digits.left(pos + 1);
                    started = true;
                } else if (pos >= 0) {
                    out += digits.at(pos);
                    started = true;
                }
                ++index;
                inDigits = true;
            } else if (it.text == QLatin1String(" ") && inDigits && !started) {
                // a group gap in front of the number's first digit
            } else {
                out += it.text;
            }
        }
        // A section without placeholders still shows the integer digits, after its literal text.
        if (placeholders == 0 && !digits.isEmpty())
            out += digits;
    }

    // Fraction: '0' always shows its digit, '#' only up to the last significant one.
    int decimals = 0;
    for (const MaskItem& it : fracItems)
        decimals += it.kind == MaskItem::Digit ? 1 : 0;
    const QString frac = fractionDigits(d, decimals);
    int lastShown = -1;
    for (int i = 0, k = 0; i < int(fracItems.size()); ++i) {
        if (fracItems[i].kind != MaskItem::Digit)
            continue;
        // A '0' placeholder, or any nonzero digit, moves the point up to which the fraction is
        // written, so a '#' is shown whenever a later digit is. "0.0#" on 1.5 gives "1,5" and on
        // 1.25 gives "1,25".
        if (fracItems[i].text == QLatin1String("0") || frac.at(k) != QLatin1Char('0'))
            lastShown = k;
        ++k;
    }
    QString fracOut;
    for (int i = 0, k = 0; i < int(fracItems.size()); ++i) {
        if (fracItems[i].kind == MaskItem::Digit) {
            if (k <= lastShown)
                fracOut += frac.at(k);
            ++k;
        } else {
            fracOut += fracItems[i].text;
        }
    }
    // The decimal comma appears only when at least one fraction digit is written. Literal text
    // among the fraction items is written either way.
    if (lastShown >= 0)
        out += QLatin1Char(',');
    return out + fracOut;
}

// ---------------------------------------------------------------------------------------
// Date masks

const char* const kMonthLong[12] = {"január", "február",   "március",    "április", "május",    "június",
                                    "július", "augusztus", "szeptember", "október", "november", "december"};
const char* const kMonthShort[12] = {"jan.", "febr.", "márc.",  "ápr.", "máj.", "jún.",
                                     "júl.", "aug.",  "szept.", "okt.", "nov.", "dec."};
// Monday first, as QDate::dayOfWeek counts.
const char* const kDayLong[7] = {"hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat", "vasárnap"};
const char* const kDayShort[7] = {"H", "K", "Sze", "Cs", "P", "Szo", "V"};

QString num(int value, int count)
{
    return count >= 2 ? QStringLiteral("%1").arg(value, count, 10, QLatin1Char('0')) : QString::number(value);
}

}  // namespace

QString FormatFloat(const QString& mask, double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (mask.isEmpty()) {
        QString s = QString::number(value, 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }

    const std::vector<QString> sections = splitSections(mask);
    std::vector<MaskItem> items = parseSection(sections[0]);
    // Rounding under the first section's decimals decides both zero and sign. So -0.004 under
    // "0.00" prints "0,00" with no minus, and under a three-section mask it takes the zero
    // section.
    Decimal d = toDecimal(value);
    roundTo(d, decimalsOf(items));
    const bool negative = value < 0 && !d.isZero();

    // The zero section is rounded again with its own decimals before it is applied.
    if (d.isZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        items = parseSection(sections[2]);
        d = toDecimal(value);
        roundTo(d, decimalsOf(items));
        return applySection(items, d);
    }
    // toDecimal works on the magnitude, so a negative section must carry its own mark:
    // "0.00;(0.00)" on -12.5 gives "(12,50)".
    if (negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        items = parseSection(sections[1]);
        d = toDecimal(value);
        roundTo(d, decimalsOf(items));
        return applySection(items, d);
    }
    const QString body = applySection(items, d);
    // Otherwise a minus goes in front of everything the section wrote, its leading literals
    // included.
    return negative ? QLatin1Char('-') + body : body;
}

QString FormatDateTimeMask(const QString& mask, const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    QChar last;  // previous letter token: "m" after "h" means minutes
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask.at(i);
        // Quoted text is copied without its quotes; an unclosed quote takes the rest of the mask.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        // Other characters are copied as they are, with '/' written as '.'. A non-token letter
        // still becomes last, so it breaks an "h...m" pair, while ':' or a space does not.
        if (!QStringLiteral("ymdhnszct").contains(lower)) {
            out += c == QLatin1Char('/') ? QLatin1Char('.') : c;
            if (c.isLetter())
                last = lower;
            ++i;
            continue;
        }
        int count = 0;
        // A run of one letter, in either case, is one token, and its length picks the form: "m"
        // gives 1, "mm" gives 01, "mmm" the short month name, and "mmmm" or longer the long name.
        while (i < mask.size() && mask.at(i).toLower() == lower) {
            ++count;
            ++i;
        }
        QChar token = lower;
        // An "m" run right after an "h" token means minutes, so "hh:mm" gives hours and minutes
        // while "mm" in "yyyy.mm.dd" stays the month.
        if (token == QLatin1Char('m') && last == QLatin1Char('h'))
            token = QLatin1Char('n');
        last = token;
        switch (token.unicode()) {
        case 'y':
            // One or two y's give the last two digits of the year (24); three or more give four
            // digits (2024).
            out += count <= 2 ? num(date.year() % 100, 2) : num(date.year(), 4);
            break;
        case 'm':
            if (count <= 2)
                out += num(date.month(), count);
            else
                out += QString::fromUtf8(count == 3 ? kMonthShort[date.month() - 1] : kMonthLong[date.month() - 1]);
            break;
        case 'd':
            // One or two d's give the day number and three or four the weekday name. Five give the
            // short date, and six or more the long date with the month spelled out, such as "2024.
            // január 31.".
            if (count <= 2)
                out += num(date.day(), count);
            else if (count == 3)
                out += QString::fromUtf8(kDayShort[date.dayOfWeek() - 1]);
            else if (count == 4)
                out += QString::fromUtf8(kDayLong[date.dayOfWeek() - 1]);
            else if (count == 5)
                out += ShortDateText(date);
            else
                out += QStringLiteral("%1. %2 %3.")
                           .arg(date.year())
                           .arg(QString::fromUtf8(kMonthLong[date.month() - 1]))
                           .arg(date.day());
            break;
        case 'h':
            // Hours, minutes and seconds are padded to two digits at most, so "hhh" still writes
            // two.
            out += num(time.hour(), qMin(count, 2));
            break;
        case 'n':
            out += num(time.minute(), qMin(count, 2));
            break;
        case 's':
            out += num(time.second(), qMin(count, 2));
            break;
        case 'z':
            // Three or more z's pad milliseconds to three digits; fewer write them unpadded, so 5
            // ms gives "5".
            out += count >= 3 ? num(time.msec(), 3) : QString::number(time.msec());
            break;
        case 't':
            // A single t gives the unpadded hour and the minutes; "tt" or longer gives the long
            // time with seconds.
            out += count == 1 ? time.toString(QStringLiteral("H:mm")) : LongTimeText(time);
            break;
        case 'c':
            out += ShortDateText(date) + QLatin1Char(' ') + LongTimeText(time);
            break;
        }
    }
    return out;
}

QString FormatDateMask(const QString& mask, const QDate& value)
{
    if (!value.isValid())
        return QString();
    // UTC applies no zone shift, so date tokens give the date as passed and time tokens give
    // zeros.
    return FormatDateTimeMask(mask, QDateTime(value, QTime(0, 0), Qt::UTC));
}

QString FormatTimeMask(const QString& mask, const QTime& value)
{
    if (!value.isValid())
        return QString();
    // A bare time sits on the day the old date-time arithmetic counted from.
    return FormatDateTimeMask(mask, QDateTime(QDate(1899, 12, 30), value, Qt::UTC));
}

QString ShortDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Gives "2024. 01. 31." for 31 January 2024, with month and day padded to two digits.
    return date.toString(QStringLiteral("yyyy. MM. dd."));
}

QString LongTimeText(const QTime& time)
{
    if (!time.isValid())
        return QString();
    // The hour is not padded, so five past nine gives "9:05:00".
    return time.toString(QStringLiteral("H:mm:ss"));
}

double RoundHalfEven(double value)
{
    // Using floor keeps halves right for negatives too: -2.5 has floor -3 and diff 0.5, and -3 is
    // odd, so the result is -2.
    const double down = std::floor(value);
    const double diff = value - down;
    if (diff > 0.5)
        return down + 1;
    if (diff < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}
