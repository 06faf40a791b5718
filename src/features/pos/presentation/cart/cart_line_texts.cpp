/*
 * Turns cart lines, totals and mode flags into the French texts and display numbers of the cart
 * views, with no widget and no state kept between calls. lineTexts does the money work for one
 * PosLine and fills a PosCartLineTexts; shownTotalText, quantityTimesPrice and compactDetail then
 * only join its ready-made fields. The other functions word titles, labels and banners from plain
 * values.
 */
#include "features/pos/presentation/cart/cart_line_texts.h"

#include "common/money/decimal_money.h"
#include "common/money/fixed_decimals.h"
#include "common/money/receipt_math.h"
#include "core/util/joined_fields.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zantiro {

namespace {

const QString kArrow = QStringLiteral("→");
const QString kDot = QStringLiteral(" · ");

QString fixed3(double value) { return fixedDecimals(value, 3); }

// A remaining quantity below zero shows as 0.000 (never "-0.000").
QString remainingText(std::optional<double> remaining)
{
    // An absent value takes the same branch as a negative one, so an unset remainingQuantity can
    // be passed as it is and prints 0.000.
    return fixed3(remaining && *remaining > 0 ? *remaining : 0.0);
}

} // namespace

QString PosCartLineTexts::shownTotalText() const
{
    return grossTotalText ? *grossTotalText + kArrow + totalText : totalText;
}

namespace cart_texts {

double effectiveUnitPrice(const PosLine& line)
{
    // A missing discount counts as 0. With a unit price of 120.000, a discount of 10 leaves a
    // factor of 0.9 and gives 108.000, while one of 130 is held to 100 and gives 0.
    const double percent = std::clamp(line.discount.value_or(0), 0.0, 100.0);
    return Money::of(Decimal::of(line.unitPrice) * Decimal::percent(percent).oneMinus()).toDouble();
}

PosCartLineTexts lineTexts(const PosLine& line, int qtyDecimals, bool showsDiscounts, bool isReturnMode)
{
    PosCartLineTexts texts;
    texts.isReturnLine = line.lineType == PosLineType::returnLine;
    texts.name = shownField(line.name.value_or(QString()));
    // Tested after shownField, so a name that comes out of it empty gets the article number too,
    // not just a missing one.
    if (texts.name.isEmpty())
        texts.name = QStringLiteral("Article %1").arg(line.productId);
    texts.quantityText = fixedDecimals(line.quantity, qtyDecimals);
    texts.totalText = fixed3(line.total());
    const double effective = effectiveUnitPrice(line);
    if (showsDiscounts && line.discount.value_or(0) > 0) {
        texts.unitPriceText = fixed3(line.unitPrice) + kArrow + fixed3(effective);
        // The amount before the discount: 120.000 × 2 gives 240.000, whatever the discount is.
        const double gross = (Money::of(Decimal::of(line.unitPrice) * Decimal::of(line.quantity))).toDouble();
        // The product above takes no account of the line type, so a return line gets its minus
        // sign here.
        texts.grossTotalText = fixed3(texts.isReturnLine ? -gross : gross);
    } else {
        // Still the discounted price: where discounts are not shown, a line's discount is counted
        // in its price without being pointed out.
        texts.unitPriceText = fixed3(effective);
    }
    // Set even when the discount is 0, so an unset value means that discounts are not shown at
    // all. compactDetail therefore tests for more than 0 before it writes one.
    if (showsDiscounts)
        texts.discountPercent = line.discount.value_or(0);
    if (isReturnMode && line.soldQuantity) {
        // Sold 5, already returned 1 and 3 on this line leave 1. The number may fall below zero
        // here; it is remainingText that holds it at 0.000 when it is written.
        texts.remainingQuantity
            = ReceiptMath::r3(*line.soldQuantity - line.alreadyReturnedQuantity.value_or(0) - line.quantity);
    }
    return texts;
}

QString articleCount(int count)
{
    return QStringLiteral("%1 article%2").arg(count).arg(count >= 2 ? QStringLiteral("s") : QString());
}

QString cartTitle(int count)
{
    return count == 0 ? QStringLiteral("Panier") : QStringLiteral("Panier (%1)").arg(articleCount(count));
}

QString returnedOfSold(const QString& quantityText, double soldQuantity)
{
    return QStringLiteral("RET : ") + quantityText + QStringLiteral(" / ") + fixed3(soldQuantity);
}

QString remainingLine(double remaining) { return QStringLiteral("Reste : ") + remainingText(remaining); }

QString quantityTimesPrice(const PosCartLineTexts& texts)
{
    return texts.quantityText + QStringLiteral(" × ") + texts.unitPriceText;
}

QString soldAndRemaining(double soldQuantity, std::optional<double> remaining)
{
    return QStringLiteral("Vendu ") + fixed3(soldQuantity) + QStringLiteral(" · reste ")
        + remainingText(remaining);
}

QString discountText(double percent) { return QStringLiteral("Remise ") + fixedDecimals(percent, 2) + " %"; }

QString compactDetail(const PosCartLineTexts& texts, bool isReturnMode, bool hasSoldQuantity)
{
    // Joining a list puts the dot only between parts that are there, so a line with neither
    // discount nor remainder shows just its quantity and price.
    QStringList parts { quantityTimesPrice(texts) };
    if (texts.discountPercent.value_or(0) > 0)
        parts << discountText(*texts.discountPercent);
    if (isReturnMode && hasSoldQuantity)
        parts << QStringLiteral("reste ") + remainingText(texts.remainingQuantity);
    return parts.join(kDot);
}

double displayTotal(const QList<PosLine>& lines, double total, bool isReturnMode)
{
    // all_of is true for an empty list, hence the separate test. One line of another type among
    // the returns is enough to keep the sign: a total of -12 then stays -12.
    const bool allReturns = !lines.isEmpty() && std::all_of(lines.begin(), lines.end(), [](const PosLine& l) {
        return l.lineType == PosLineType::returnLine;
    });
    return isReturnMode && allReturns ? std::fabs(total) : total;
}

QString totalLabel(bool isReturnMode, bool compact)
{
    if (!isReturnMode)
        return QStringLiteral("TOTAL");
    return compact ? QStringLiteral("À RENDRE") : QStringLiteral("À rendre au client");
}

QString payText(bool isSubmitting, bool isReturnMode, bool isSavingCart)
{
    // Tested before the cart write, so with both flags set the button reads "Traitement…".
    if (isSubmitting)
        return QStringLiteral("Traitement…");
    if (isSavingCart)
        return QStringLiteral("Enregistrement…");
    return isReturnMode ? QStringLiteral("VALIDER LE RETOUR (F4)") : QStringLiteral("PAYER (F4)");
}

QString returnBanner(const std::optional<QString>& originalSaleCode)
{
    // An empty code counts as no code, so the banner never ends on a bare "ticket".
    if (originalSaleCode && !originalSaleCode->isEmpty())
        return QStringLiteral("MODE RETOUR sur ticket ") + *originalSaleCode;
    return QStringLiteral("MODE RETOUR - ajustez les quantités à retourner");
}

QString summaryAccessibleName(int count, const QString& totalText)
{
    if (count == 0)
        return QStringLiteral("Panier vide");
    return QStringLiteral("Ouvrir le panier, ") + articleCount(count) + QStringLiteral(", total ")
        + totalText;
}

} // namespace cart_texts

} // namespace zantiro
