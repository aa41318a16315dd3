/*
 * Helpers the stock windows share: the range check for typed quantities and prices, the flag test,
 * the printer line width, and the number formatting and prefix search used to locate rows in a
 * grid.
 */
#include "stock/stock_common.h"

#include <cmath>

#include "foundation/core/helpers.h"
#include "foundation/core/settings.h"
#include "foundation/engine/query.h"

QString StockValueRefusal(double value)
{
    // Checked before the sign, so NaN, infinity and -1e12 all get HugeValue; exactly
    // kMaxStockValue passes.
    if (!std::isfinite(value) || std::fabs(value) > kMaxStockValue)
        return StockText::HugeValue;
    if (value < 0)
        return StockText::NegativeValue;
    return QString();
}

bool IsYes(const QVariant& flag)
{
    return FieldText(flag) == QLatin1String("I");
}

int StockTextWidth()
{
    return 42 + Beall.CharCount;
}

QString GeneralNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits as the old conversion gave them, then the zeros dropped.
    const int whole = int(std::floor(std::log10(std::fabs(value)))) + 1;
    // whole is the count of digits before the point. For example, 1.5 gives 1 and 14 decimals, and
    // "1.50000000000000" is trimmed to "1,5"; 0.25 gives 0 and 15 decimals. From 1e15 up, decimals
    // are held at 0.
    const int decimals = qBound(0, 15 - whole, 15);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value prints as "-0.000…", which the trimming leaves as "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

int LocatePrefix(const Query& rows, const QString& field, const QString& text)
{
    const int column = rows.fieldIndex(field);
    if (column < 0)
        return -1;
    // An empty search matches the first row, or gives -1 when there are no rows.
    if (text.isEmpty())
        return rows.rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant value = rows.value(r, column);
        QString shown;
        // Doubles are shown through GeneralNumber, so a typed "1,5" matches the value 1.5.
        if (value.typeId() == QMetaType::Double)
            shown = GeneralNumber(value.toDouble());
        else
            shown = FieldText(value);
        if (shown.startsWith(text, Qt::CaseInsensitive))
            return r;
    }
    return -1;
}
