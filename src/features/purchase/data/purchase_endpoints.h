#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::PurchaseEndpoints {

// The base URL followed by the path, as ApiConstants builds the spine's.
inline QString suppliersUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/suppliers"); }
inline QString supplierPaymentsUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/supplier-payments");
}
inline QString withholdingTaxTypesUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/api/purchase/withholding-tax-types");
}

inline QString receiptOrdersUrl() { return ApiConstants::receiptOrdersUrl(); }

} // namespace zantiro::PurchaseEndpoints
