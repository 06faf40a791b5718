#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::ArticleEndpoints {

// The base URL followed by the path, as ApiConstants builds the spine's.
inline QString productsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/products"); }
inline QString productEnumsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/product-enums"); }
inline QString familiesUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/categories"); }

} // namespace zantiro::ArticleEndpoints
