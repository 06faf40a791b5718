/*
 * Builds the address of the label PDF request from the base URL.
 */
#pragma once

#include "core/network/api_constants.h"

#include <QString>

namespace zantiro::LabelEndpoints {

inline QString labelsPdfUrl() { return ApiConstants::baseUrl() + QStringLiteral("/api/printing/labels/pdf"); }

} // namespace zantiro::LabelEndpoints
