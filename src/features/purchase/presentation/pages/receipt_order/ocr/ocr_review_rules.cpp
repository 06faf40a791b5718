/*
 * Turns the review reasons of an OCR line or an invoice total into French texts with a severity,
 * and the severity into colours and card frames. lineConcerns gathers the price and VAT concerns
 * of a line; frameKindOf weighs them with the article's presence, and frameOf gives the colour and
 * width. reviewHint and productHint word the totals and the article apart from those concerns. The
 * functions keep no state: texts depend on the arguments alone, colours also on the theme.
 */
#include "features/purchase/presentation/pages/receipt_order/ocr/ocr_review_rules.h"

#include "common/money/fixed_decimals.h"
#include "core/theme/app_theme.h"

#include <algorithm>
#include <cmath>

namespace zantiro::OcrReviewRules {

namespace {

// The details stay empty, so isBlock() is false and the concern shows as one text.
Concern line(Severity severity, const QString& text) { return Concern { severity, text, {} }; }

// A missing price or a line that does not add up is serious, so blocking() is true for it; the
// other reasons stay warnings.
Severity priceSeverity(OcrReviewReason reason)
{
    return reason == OcrReviewReason::missing || reason == OcrReviewReason::mathIncoherent
        ? Severity::serious
        : Severity::warning;
}

// A rate in percent, rounded, as the server's article holds it (18.6 reads 19).
QString wholeRate(double rate) { return QString::number(std::llround(rate)); }

} // namespace

QColor colorOf(Severity severity)
{
    return AppTheme::toneColor(severity == Severity::serious ? Tone::danger : Tone::warning);
}

QString numberText(double value, bool writtenDecimal)
{
    // The finite test and the 1e15 limit come before the cast, which is undefined for NaN,
    // infinity or a value outside qint64; below the limit a double holds whole numbers exactly.
    // 12.0 gives "12", while 12.5, or 12.0 written with its decimal, goes to shortestDecimal.
    if (!writtenDecimal && std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return shortestDecimal(value);
}

LineTexts textsFromOcr(const OcrLine& ocr, const OcrLineReview& review)
{
    LineTexts texts;
    // The test asks whether a quantity was read, not whether it is above zero: a read 0 stays 0,
    // and an absent one becomes 1.
    texts.quantity
        = ocr.quantity ? numberText(*ocr.quantity, ocr.quantityWrittenDecimal) : QStringLiteral("1");
    texts.unitCost = ocr.unitPrice ? numberText(*ocr.unitPrice) : QStringLiteral("0");
    texts.vat
        = review.tvaRate.detectedValue ? numberText(*review.tvaRate.detectedValue) : QStringLiteral("0");
    texts.fodec = QStringLiteral("0");
    // The rate is held as a fraction while the field takes percent: 0.15 becomes 15.
    texts.discount = ocr.discountRate ? fixedDecimals(*ocr.discountRate * 100, 2) : QStringLiteral("0");
    return texts;
}

LineTexts emptyTexts()
{
    // The values follow the field order of LineTexts, so the leading "1" is the quantity;
    // reordering the struct would move it silently.
    return LineTexts { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0") };
}

QString gapText(double detected, double existing)
{
    // The gap is relative to the existing price: 12 against 8 gives 4 / 8 * 100, so "+50,0". A
    // zero existing price would divide by zero, so it yields "+0,0" instead. Only the plus is
    // added by hand, as a negative number brings its own sign.
    const double gap = existing == 0 ? 0 : (detected - existing) / existing * 100;
    const QString text = fixedDecimals(gap, 1).replace(QLatin1Char('.'), QLatin1Char(','));
    return gap >= 0 ? QStringLiteral("+") + text : text;
}

Concern concernForPrice(const FieldReview<double>& review)
{
    // A review without a reason is treated as a price gap, so the optional is never read empty.
    const OcrReviewReason reason = review.reviewReason.value_or(OcrReviewReason::priceGap);
    const Severity severity = priceSeverity(reason);
    switch (reason) {
    case OcrReviewReason::priceGap:
        // The block needs both prices. 11.5 on the invoice against 10 gives three details: both
        // prices with three decimals, then the gap "+15,0 %". With either one absent, the plain
        // text below is used.
        if (review.detectedValue && review.existingValue)
            return Concern { Severity::warning, QStringLiteral("Prix à confirmer"),
                { QStringLiteral("Facture ") + fixedDecimals(*review.detectedValue, 3),
                    QStringLiteral("Dernier achat ") + fixedDecimals(*review.existingValue, 3),
                    QStringLiteral("Écart ") + gapText(*review.detectedValue, *review.existingValue)
                        + QStringLiteral(" %") } };
        return line(severity, QStringLiteral("Prix à vérifier"));
    case OcrReviewReason::lowConfidence:
        return line(severity, QStringLiteral("Confiance faible — à confirmer"));
    case OcrReviewReason::missing:
        return line(severity, QStringLiteral("Prix non détecté — à saisir"));
    case OcrReviewReason::mathIncoherent:
        return line(severity, QStringLiteral("Quantité × prix ≠ total de la ligne — à vérifier"));
    // These reasons are listed rather than left to a default, so a compiler that checks switches
    // can point out a reason added later. They share the general text after the switch.
    case OcrReviewReason::vatMismatch:
    case OcrReviewReason::ambiguousMatch:
    case OcrReviewReason::noReliableMatch:
        break;
    }
    return line(severity, QStringLiteral("Prix à vérifier"));
}

Concern concernForVat(const FieldReview<double>& review)
{
    const OcrReviewReason reason = review.reviewReason.value_or(OcrReviewReason::priceGap);
    // Only a missing rate blocks here; an incoherent one stays a warning, unlike an incoherent
    // price in priceSeverity.
    const Severity severity = reason == OcrReviewReason::missing ? Severity::serious : Severity::warning;
    switch (reason) {
    case OcrReviewReason::vatMismatch:
        if (review.existingValue)
            return line(severity,
                QStringLiteral("TVA article ERP : ") + wholeRate(*review.existingValue)
                    + QStringLiteral(" % — à confirmer"));
        return line(severity, QStringLiteral("TVA à confirmer"));
    case OcrReviewReason::lowConfidence:
        return line(severity, QStringLiteral("Confiance faible — à confirmer"));
    case OcrReviewReason::missing:
        return line(severity, QStringLiteral("TVA non détectée — à saisir"));
    case OcrReviewReason::mathIncoherent:
        return line(severity, QStringLiteral("TVA incohérente — à vérifier"));
    case OcrReviewReason::priceGap:
    case OcrReviewReason::ambiguousMatch:
    case OcrReviewReason::noReliableMatch:
        break;
    }
    return line(severity, QStringLiteral("TVA à vérifier"));
}

QList<Concern> lineConcerns(const OcrLineReview& review)
{
    // The order is fixed, not sorted by severity: a price gap with a missing VAT rate lists the
    // warning before the serious concern.
    QList<Concern> concerns;
    if (review.unitCostHt.reviewReason)
        concerns.append(concernForPrice(review.unitCostHt));
    if (review.tvaRate.reviewReason)
        concerns.append(concernForVat(review.tvaRate));
    return concerns;
}

// False for an empty list, so a line without concerns never blocks.
bool anyBlocking(const QList<Concern>& concerns)
{
    return std::any_of(concerns.cbegin(), concerns.cend(), [](const Concern& c) { return c.blocking(); });
}

std::optional<Concern> reviewHint(const FieldReview<double>& review, ReviewKind kind)
{
    if (!review.reviewReason)
        return std::nullopt;
    const OcrReviewReason reason = *review.reviewReason;
    // Wider than priceSeverity: having no reliable match is serious here too.
    const Severity severity = reason == OcrReviewReason::missing || reason == OcrReviewReason::mathIncoherent
            || reason == OcrReviewReason::noReliableMatch
        ? Severity::serious
        : Severity::warning;
    switch (reason) {
    case OcrReviewReason::priceGap:
        if (review.existingValue)
            return line(severity,
                QStringLiteral("Prix précédent : ") + fixedDecimals(*review.existingValue, 3)
                    + QStringLiteral(" — écart à confirmer"));
        return line(severity, QStringLiteral("Écart à confirmer"));
    case OcrReviewReason::vatMismatch:
        if (review.existingValue)
            return line(severity,
                QStringLiteral("TVA article ERP : ") + wholeRate(*review.existingValue)
                    + QStringLiteral(" % — à confirmer"));
        return line(severity, QStringLiteral("À confirmer"));
    case OcrReviewReason::lowConfidence:
        return line(severity, QStringLiteral("Confiance faible — à confirmer"));
    case OcrReviewReason::missing:
        return line(severity, QStringLiteral("Montant non détecté"));
    case OcrReviewReason::mathIncoherent:
        // The kind matters only for this reason. The TTC total is checked against its own parts;
        // the other kinds get the text about the lines.
        return line(severity,
            kind == ReviewKind::totalTtc ? QStringLiteral("Total incohérent avec HT + TVA + timbre")
                                         : QStringLiteral("Total incohérent avec les lignes"));
    case OcrReviewReason::ambiguousMatch:
    case OcrReviewReason::noReliableMatch:
        break;
    }
    return line(severity, QStringLiteral("À confirmer"));
}

std::optional<Concern> productHint(const OcrLineReview& review)
{
    // Comparing the optional directly also covers a review without a reason: it equals neither
    // value and ends at nullopt.
    if (review.product.reviewReason == OcrReviewReason::ambiguousMatch)
        return line(Severity::warning, QStringLiteral("Produit à confirmer"));
    if (review.product.reviewReason == OcrReviewReason::noReliableMatch)
        return line(Severity::serious, QStringLiteral("Aucun produit fiable trouvé"));
    return std::nullopt;
}

FrameKind frameKindOf(bool hasArticle, const OcrLineReview& review)
{
    // The first match wins. Without an article the concerns do not count; with one, a missing VAT
    // rate gives serious, and a price gap alone gives concern.
    if (!hasArticle)
        return FrameKind::noArticle;
    const QList<Concern> concerns = lineConcerns(review);
    if (anyBlocking(concerns))
        return FrameKind::serious;
    if (!concerns.isEmpty() || review.product.reviewReason == OcrReviewReason::ambiguousMatch)
        return FrameKind::concern;
    return FrameKind::fine;
}

Frame frameOf(FrameKind kind)
{
    switch (kind) {
    case FrameKind::noArticle:
        return Frame { AppTheme::colors().error, 1.2 };
    case FrameKind::serious:
        return Frame { AppTheme::colors().scanSerious, 1.2 };
    case FrameKind::concern:
        return Frame { AppTheme::colors().scanConcern, 1 };
    // The fine case leaves the switch for the final return, so a value outside the enum gets a
    // frame too.
    case FrameKind::fine:
        break;
    }
    return Frame { AppTheme::colors().scanFine, 1 };
}

} // namespace zantiro::OcrReviewRules
