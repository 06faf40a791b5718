#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::ReceiptPrintEndpoints {

// The receipt configuration and the printed-sale snapshots.
inline QString receiptPrintUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/receipt-print"); }

} // namespace zantiro::ReceiptPrintEndpoints
