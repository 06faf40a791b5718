/*
 * Turns the server's JSON review of a captured invoice into typed records. OcrReview hands each
 * item of the list to OcrLineReview and reads the three totals itself; both pass their checked
 * amounts through one helper, so an absent or null check is read as an empty object instead of
 * failing.
 */
#include "features/purchase/domain/ocr/ocr_review.h"

#include "features/purchase/domain/ocr/ocr_json.h"

namespace zantiro {

namespace {

FieldReview<double> numbers(const QJsonObject& json, const char* name)
{
    return FieldReview<double>::fromJson(ocrJson::objectOrEmpty(json, name), &ocrJson::number);
}

} // namespace

OcrLineReview OcrLineReview::fromJson(const QJsonObject& json)
{
    OcrLineReview review;
    review.productId = json::optIntegerPart(json, QStringLiteral("productId"));
    // Ids go through articleId, not number: a text fails here, whereas an amount may come as
    // "12,5".
    review.product
        = FieldReview<qint64>::fromJson(ocrJson::objectOrEmpty(json, "product"), &ocrJson::articleId);
    review.unitCostHt = numbers(json, "unitCostHt");
    review.tvaRate = numbers(json, "tvaRate");
    review.secondBestScore = ocrJson::number(json.value(QStringLiteral("secondBestScore")));
    review.margin = ocrJson::number(json.value(QStringLiteral("margin")));
    return review;
}

OcrReview OcrReview::fromJson(const QJsonObject& json)
{
    OcrReview review;
    for (const QJsonObject& line : ocrJson::objectsOf(json, "lines"))
        review.lines.append(OcrLineReview::fromJson(line));
    review.totalHt = numbers(json, "totalHt");
    review.stampAmount = numbers(json, "stampAmount");
    review.totalTtc = numbers(json, "totalTtc");
    return review;
}

} // namespace zantiro
