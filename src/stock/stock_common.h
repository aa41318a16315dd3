#pragma once
#include <QString>
#include <QVariant>

class Query;

// What the stock windows share: the texts of their refusals and questions, and the rules
// for numbers typed into them. No widgets.
namespace StockText {
inline const QString Confirm = QStringLiteral("Megerősítés");
inline const QString AskDeleteRow = QStringLiteral("Valóban töröljem a sort?");
inline const QString NoRight = QStringLiteral("Nincs jogosultság a művelethez.");
inline const QString CannotSort = QStringLiteral("Erre a mezőre nem lehet sorbarendezni.");
inline const QString NegativeValue = QStringLiteral("Negatív érték nem adható meg.");
inline const QString HugeValue = QStringLiteral("Túl nagy érték.");
}  // namespace StockText

// Quantities and prices a stock document, a recipe or a count takes: not negative, not
// above kMaxStockValue (beyond that the products of the weighted price lose every digit).
// Empty when the value is fine, otherwise the message to show.
inline constexpr double kMaxStockValue = 999999999.0;
QString StockValueRefusal(double value);

// "yes" of a flag column: exactly "I".
bool IsYes(const QVariant& flag);

// Width of the receipt printer's text lines: 42 and the setting "CharCount".
int StockTextWidth();

// A number in its plain form with the decimal comma ("1,5", "10", "-0,25"); up to 15
// significant digits, never an exponent below 1e15.
QString GeneralNumber(double value);

// The first row (from 0) whose value in `field` starts with the text, ignoring case; -1
// when none. Numbers are compared in their plain form with the decimal comma.
int LocatePrefix(const Query& rows, const QString& field, const QString& text);
