#pragma once

#include "features/inventory/public/inventory.h"

#include <QString>

namespace zantiro::InventoryTexts {

// The count's date as year-month-day.
QString day(const Inventory& inventory);

} // namespace zantiro::InventoryTexts
