/*
 * Translates review reasons between the enum, the server's wire text and a log name through one
 * constant table. Writing finds the row by index, reading scans the rows for an exact match.
 */
#include "features/purchase/domain/ocr/ocr_review_reason.h"

#include <array>
#include <cstddef>

namespace zantiro::ocrReviewReason {

namespace {

struct Names {
    OcrReviewReason reason;
    const char* wire;
    const char* name;
};

// Rows must stand in enum order because namesOf uses the enum value as index: ambiguousMatch is 4
// and picks the fifth row. A reason added in the middle needs its row at the same place.
constexpr std::array<Names, 7> kNames { {
    { OcrReviewReason::priceGap, "PRICE_GAP", "priceGap" },
    { OcrReviewReason::vatMismatch, "VAT_MISMATCH", "vatMismatch" },
    { OcrReviewReason::lowConfidence, "LOW_CONFIDENCE", "lowConfidence" },
    { OcrReviewReason::missing, "MISSING", "missing" },
    { OcrReviewReason::ambiguousMatch, "AMBIGUOUS_MATCH", "ambiguousMatch" },
    { OcrReviewReason::noReliableMatch, "NO_RELIABLE_MATCH", "noReliableMatch" },
    { OcrReviewReason::mathIncoherent, "MATH_INCOHERENT", "mathIncoherent" },
} };

// at() throws for an index beyond the table instead of reading past it.
const Names& namesOf(OcrReviewReason reason) { return kNames.at(static_cast<std::size_t>(reason)); }

} // namespace

std::optional<OcrReviewReason> fromJson(const QString& wire)
{
    for (const Names& names : kNames)
        if (wire == QLatin1StringView(names.wire))
            return names.reason;
    return std::nullopt;
}

QString wireValue(OcrReviewReason reason) { return QString::fromLatin1(namesOf(reason).wire); }

QString toString(OcrReviewReason reason)
{
    return QStringLiteral("OcrReviewReason.") + QString::fromLatin1(namesOf(reason).name);
}

} // namespace zantiro::ocrReviewReason
