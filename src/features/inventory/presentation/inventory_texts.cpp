/*
 * Turns a count's date into text without its time; an invalid date gives an empty string.
 */
#include "features/inventory/presentation/inventory_texts.h"

namespace zantiro::InventoryTexts {

QString day(const Inventory& inventory)
{
    return inventory.inventoryDate.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace zantiro::InventoryTexts
