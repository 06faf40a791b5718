/*
 * Holds the rules for typed line entries: reading and bounding quantities, telling codes from
 * names, matching and labelling articles, and working out the price before taxes. The functions
 * keep no state, so they can be called in any order.
 */
#include "features/articles/public/quick_add_rules.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"

#include <QStringList>

#include <algorithm>

namespace zantiro::QuickAddRules {

double readNumber(const QString& text) { return parseAmount(text); }

double clampQuantity(double quantity) { return std::clamp(quantity, kMinQuantity, kMaxQuantity); }

// The test for 0 comes before the clamp, which would otherwise turn 0 into 0.001: -3 gives 1,
// 0.0004 gives 0.001.
double normalizedQuantity(double quantity) { return clampQuantity(quantity <= 0 ? 1 : quantity); }

QString quantityText(double quantity)
{
    QString text = fixedDecimals(quantity, 3);
    // The three decimals guarantee a point that stops the loop, so zeros of the whole part are
    // kept: 100 goes from "100.000" to "100." and then "100".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Inner blanks are allowed, so a short name with a number passes as well: "vis 12" has six
// characters and a digit. An accented letter makes it fail.
bool looksLikeBarcode(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 6)
        return false;
    bool digit = false;
    for (const QChar c : t) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool number = c >= u'0' && c <= u'9';
        digit = digit || number;
        if (!letter && !number && c != u'-' && c != u'_' && c != u' ')
            return false;
    }
    return digit;
}

QString cleanQuery(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.contains(QStringLiteral(" - ")))
        return t;
    // Only the first separator splits head from tail: "AB12 - Vis - 8 mm" gives "Vis - 8 mm",
    // while "123456 - Vis" gives "123456".
    QStringList pieces = t.split(QStringLiteral(" - "));
    const QString head = pieces.takeFirst().trimmed();
    const QString tail = pieces.join(QStringLiteral(" - ")).trimmed();
    const bool codeHead = head.size() >= 6
        && std::all_of(head.cbegin(), head.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (codeHead)
        return head;
    return tail.isEmpty() ? head : tail;
}

std::optional<Article> exactMatch(const QList<Article>& articles, const QString& code)
{
    const QString wanted = code.trimmed();
    // Two full passes, so a code match further down the list wins over a reference match on an
    // earlier article.
    for (const Article& a : articles)
        if (a.code.trimmed() == wanted)
            return a;
    for (const Article& a : articles)
        if (a.reference.trimmed() == wanted)
            return a;
    return std::nullopt;
}

QString articleLabel(const Article& article)
{
    const QString reference = article.reference.trimmed();
    const QString name = article.name.trimmed();
    if (!reference.isEmpty() && !name.isEmpty())
        return reference + QStringLiteral(" - ") + name;
    return name.isEmpty() ? reference : name;
}

QString unitPriceHtText(const Article& article)
{
    if (article.sellingPriceTtc && *article.sellingPriceTtc > 0) {
        // The two tax factors multiply, so one tax applies on top of the other. A zero product
        // cannot divide, and the price with taxes is then used as it stands.
        const Decimal factor = Decimal::of(article.fodec).onePlus() * Decimal::of(article.tva).onePlus();
        const Decimal ttc = Decimal::of(*article.sellingPriceTtc);
        return (factor.isZero() ? Money::of(ttc) : Money::quotient(ttc, factor)).text();
    }
    if (article.sellingPriceHt && *article.sellingPriceHt > 0)
        return fixedDecimals(*article.sellingPriceHt, 3);
    return QStringLiteral("0");
}

} // namespace zantiro::QuickAddRules
