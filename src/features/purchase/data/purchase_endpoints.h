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

// The tail of one record's path under its collection: "/" and the id, then the action if any.
inline QString idPath(qint64 id, const QString& action = {})
{
    return QLatin1Char('/') + QString::number(id) + action;
}

} // namespace zantiro::PurchaseEndpoints
