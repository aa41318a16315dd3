#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Display formats written the way the program's screens and reports give them.

// Number masks: "### ### ##0", "### ### ##0.00", "00000", "######0.00", "0.00" ...
// '0' a digit always shown, '#' a digit shown when significant, '.' the decimal point
// (shown as the Hungarian decimal comma). A ' ' between placeholders is written where it
// stands once the number has begun (42 gives "42", not "    42"); a ',' asks for a space
// between every three digits. Other characters and quoted text are written as they are;
// "pos;neg;zero" sections as in the old masks. Rounds half away from zero at the mask's
// last decimal, as the old masks did.
QString FormatFloat(const QString& mask, double value);

// Date/time masks: "yyyy.mm.dd", "hh:mm", "hh:nn", "yyyy.mmmm.dd hh:mm:ss", "yyyymmdd-hhnnss",
// "dd", "mmmm" (Hungarian month name), "dddd" (Hungarian weekday) ... "mm" after "h" means
// minutes, as in the old masks.
QString FormatDateTimeMask(const QString& mask, const QDateTime& value);
QString FormatDateMask(const QString& mask, const QDate& value);
QString FormatTimeMask(const QString& mask, const QTime& value);

// Short date and long time of the Hungarian locale ("2024. 01. 31." / "14:05:00").
QString ShortDateText(const QDate& date);
QString LongTimeText(const QTime& time);

// Rounds to a whole number with halves to even (1 125.0 stays, 112.5 -> 112, 113.5 -> 114).
double RoundHalfEven(double value);
