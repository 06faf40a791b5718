#pragma once

#include "core/util/json_read.h"
#include "features/purchase/domain/ocr/ocr_review_reason.h"

#include <QJsonObject>
#include <QJsonValue>

#include <functional>
#include <optional>

namespace zantiro {

// The server's verdict on one value of a captured invoice: what the invoice says, what the system
// knows, how sure the reading is, and why the user should look (no reason: nothing to look at).
template <class T> struct FieldReview {
    std::optional<T> detectedValue;
    std::optional<T> existingValue;
    std::optional<double> confidence;
    std::optional<OcrReviewReason> reviewReason;

    bool needsReview() const { return reviewReason.has_value(); }

    // `convert` reads one raw value (and may throw); an empty object gives the empty review. The
    // confidence must be a number or null.
    static FieldReview fromJson(
        const QJsonObject& json, const std::function<std::optional<T>(const QJsonValue&)>& convert)
    {
        FieldReview review;
        review.detectedValue = convert(json.value(QStringLiteral("detectedValue")));
        review.existingValue = convert(json.value(QStringLiteral("existingValue")));
        review.confidence = json::optNumber(json, QStringLiteral("confidence"));
        if (const std::optional<QString> wire = json::lenientText(json.value(QStringLiteral("reviewReason"))))
            review.reviewReason = ocrReviewReason::fromJson(*wire);
        return review;
    }
};

} // namespace zantiro
