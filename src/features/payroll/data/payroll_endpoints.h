/*
 * Builds the base URLs of the payroll resources from ApiConstants::baseUrl(), asked at each call;
 * they end without a slash, so an appended id needs one.
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::PayrollEndpoints {

inline QString employeesUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/employees"); }
inline QString contractsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/contracts"); }
inline QString payrollRunsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/payroll-runs"); }

} // namespace zantiro::PayrollEndpoints
