#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::FinanceEndpoints {

// The one company the section works on.
inline constexpr qint64 kCompanyId = 1;

inline QString url(const QString& path) { return ApiConstants::baseUrl() + path; }

} // namespace zantiro::FinanceEndpoints
