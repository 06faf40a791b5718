#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::DebtEndpoints {

// The customers' debts. The base URL followed by the path, as ApiConstants builds the spine's.
inline QString debtsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/debts"); }
inline QString summaryByClientUrl() { return debtsUrl() + QStringLiteral("/summary/by-client"); }
inline QString paymentsUrl(qint64 debtId) { return debtsUrl() + QStringLiteral("/%1/payments").arg(debtId); }
inline QString clientPaymentsUrl() { return debtsUrl() + QStringLiteral("/payments/by-client"); }

} // namespace zantiro::DebtEndpoints
