#pragma once

#include "features/purchase/domain/ocr/field_review.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace zantiro {

// The server's verdict on one invoice line: the article it matched and the checks of its price
// (detected: the invoice's, existing: the last purchase price) and VAT rate (in percent).
struct OcrLineReview {
    std::optional<qint64> productId;
    FieldReview<qint64> product;
    FieldReview<double> unitCostHt;
    FieldReview<double> tvaRate;
    std::optional<double> secondBestScore;
    std::optional<double> margin;

    // An article id that is no number, or a review that is no object, fails.
    static OcrLineReview fromJson(const QJsonObject& json);
};

// The verdict on the whole draft; the n-th line review belongs to the n-th invoice line.
struct OcrReview {
    QList<OcrLineReview> lines;
    FieldReview<double> totalHt;
    FieldReview<double> stampAmount;
    FieldReview<double> totalTtc;

    // The line's review, or the empty one when the server sent none at that position.
    OcrLineReview lineAt(qsizetype index) const { return lines.value(index); }

    // An empty object is the empty review.
    static OcrReview fromJson(const QJsonObject& json);
};

} // namespace zantiro
