#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::CashRegisterEndpoints {

// The registers' collection; pairing and administration both live under it.
inline QString cashRegistersUrl()
{
    return ApiConstants::baseUrl() + QStringLiteral("/pos/api/cash-registers");
}
inline QString pairUrl() { return cashRegistersUrl() + QStringLiteral("/pair"); }
inline QString registerUrl(qint64 id) { return cashRegistersUrl() + QLatin1Char('/') + QString::number(id); }

} // namespace zantiro::CashRegisterEndpoints
