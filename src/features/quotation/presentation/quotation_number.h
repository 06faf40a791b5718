#pragma once

#include "features/quotation/public/quotation.h"

#include <QString>

namespace zantiro::quotation_ui {

// The quotation's number; empty before the server gives it one.
inline QString numberOf(const Quotation& quotation) { return quotation.number.value_or(QString()); }

} // namespace zantiro::quotation_ui
