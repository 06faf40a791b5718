// The answer's draft is read by the receipt order's wire model, so this reader lives with it.
#include "features/purchase/domain/ocr/ocr_ingestion_result.h"

#include "features/purchase/data/receipt_order/achat_model.h"
#include "features/purchase/domain/ocr/ocr_json.h"

namespace zantiro {

OcrIngestionResult OcrIngestionResult::fromJson(const QJsonObject& json)
{
    const QJsonObject receiptOrder = ocrJson::objectOrEmpty(json, "receiptOrder");
    const QJsonObject ocr = ocrJson::objectOrEmpty(json, "ocr");
    const QJsonObject review = ocrJson::objectOrEmpty(json, "review");
    return OcrIngestionResult {
        .receiptOrder = AchatModel::fromJson(receiptOrder).toEntity(),
        .ocr = OcrInvoice::fromJson(ocr),
        .review = OcrReview::fromJson(review),
    };
}

} // namespace zantiro
