/*
 * Builds the manufacturing URLs on the two bases from ApiConstants; one bill or order adds its id
 * as a path segment, so id 7 ends in "/7".
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::ManufacturingEndpoints {

inline QString bomsUrl() { return ApiConstants::productBomsUrl(); }
inline QString bomUrl(qint64 id) { return bomsUrl() + QLatin1Char('/') + QString::number(id); }

inline QString ordersUrl() { return ApiConstants::manufacturingOrdersUrl(); }
inline QString orderUrl(qint64 id) { return ordersUrl() + QLatin1Char('/') + QString::number(id); }

} // namespace zantiro::ManufacturingEndpoints
