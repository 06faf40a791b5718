#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// Why the server asks the user to look at a value of a captured invoice. The order is the index.
enum class OcrReviewReason {
    priceGap, // the invoice price differs from the last purchase price
    vatMismatch, // the invoice VAT rate differs from the article's
    lowConfidence, // read with low confidence
    missing, // not found on the invoice
    ambiguousMatch, // several articles could match the line
    noReliableMatch, // no article matches the line reliably
    mathIncoherent, // the amounts do not add up
};

namespace ocrReviewReason {
// The reason of a wire value ("PRICE_GAP"), matched exactly; none for anything else.
std::optional<OcrReviewReason> fromJson(const QString& wire);
QString wireValue(OcrReviewReason reason);
// "OcrReviewReason.priceGap", for logs.
QString toString(OcrReviewReason reason);
} // namespace ocrReviewReason

} // namespace zantiro
