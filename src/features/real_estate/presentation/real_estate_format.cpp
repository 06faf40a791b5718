/*
 * Turns doubles into French display text in two steps: realEstateDecimal fixes the number of
 * decimals with a point, then grouped spaces the thousands and swaps the point for a comma.
 */
#include "features/real_estate/presentation/real_estate_format.h"

#include "common/money/fixed_decimals.h"

namespace zantiro {

namespace {

// "-1234.5" as "-1 234,5", the groups held by `space`.
QString grouped(QString text, QChar space)
{
    QString sign;
    // The sign is set aside before counting digits; left in, "-123" would come out as "- 123".
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: "1234567" breaks at
        // positions 1 and 4, giving "1 234 567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += space;
        out += whole.at(i);
    }
    if (point >= 0)
        out += QLatin1Char(',') + text.mid(point + 1);
    return sign + out;
}

} // namespace

QString realEstateQuantity(double value)
{
    QString text = realEstateDecimal(value, 3);
    // Zeros are cut only after a point, or "100" would become "1". "3.000" shrinks to "3." and
    // then loses the point too.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return grouped(text, QChar(0x202F));
}

QString realEstateUnitMoney(double amount, int decimals)
{
    return grouped(realEstateDecimal(amount, decimals), QChar(0x00A0)) + QChar(0x00A0)
        + QStringLiteral("TND");
}

QString realEstateDecimal(double value, int decimals)
{
    QString text = fixedDecimals(value, decimals);
    // "-0.0" would read as a loss of nothing.
    if (text.startsWith(QLatin1Char('-'))
        && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString plural(qint64 count) { return count >= 2 ? QStringLiteral("s") : QString(); }

} // namespace zantiro
