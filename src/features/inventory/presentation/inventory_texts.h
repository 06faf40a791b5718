#pragma once

#include "features/inventory/public/inventory.h"

#include <QString>

#include <exception>

namespace zantiro::InventoryTexts {

// The count's date as year-month-day.
QString day(const Inventory& inventory);
// A failure in the user's words: the server's, or that its answer did not read.
QString failure(const std::exception_ptr& error);

} // namespace zantiro::InventoryTexts
