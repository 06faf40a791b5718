#pragma once

#include "features/inventory/public/inventory.h"

#include <QString>

namespace zantiro::InventoryTexts {

// The count's date as year-month-day.
QString day(const Inventory& inventory);

// A count's status in the operator's words ("IN_PROGRESS" is "En cours"); a code the client does
// not know is shown as it came.
QString statusWord(const QString& status);

} // namespace zantiro::InventoryTexts
