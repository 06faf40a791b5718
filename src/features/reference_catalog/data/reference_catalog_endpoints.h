#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::ReferenceCatalogEndpoints {

// The base URL followed by the path, as ApiConstants builds the spine's; read at every call.
inline QString productsUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/reference/products"); }
inline QString adminUrl() { return ApiConstants::referenceCatalogAdminUrl(); }

} // namespace zantiro::ReferenceCatalogEndpoints
