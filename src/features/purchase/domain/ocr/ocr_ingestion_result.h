#pragma once

#include "features/purchase/domain/ocr/ocr_invoice.h"
#include "features/purchase/domain/ocr/ocr_review.h"
#include "features/purchase/public/achat.h"

#include <QJsonObject>

namespace zantiro {

// The answer of an invoice upload: the draft receipt order the server proposes, the invoice as
// read, and the server's review of the draft.
struct OcrIngestionResult {
    Achat receiptOrder;
    OcrInvoice ocr;
    OcrReview review;

    // A missing draft fails with the receipt order's supplier diagnostic; any of the three that
    // is neither an object nor null fails too.
    static OcrIngestionResult fromJson(const QJsonObject& json);
};

} // namespace zantiro
