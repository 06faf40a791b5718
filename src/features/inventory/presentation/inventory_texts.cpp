#include "features/inventory/presentation/inventory_texts.h"

namespace zantiro::InventoryTexts {

QString day(const Inventory& inventory)
{
    return inventory.inventoryDate.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString statusWord(const QString& status)
{
    if (status == QLatin1String("DRAFT"))
        return QStringLiteral("Brouillon");
    if (status == QLatin1String("IN_PROGRESS"))
        return QStringLiteral("En cours");
    if (status == QLatin1String("VALIDATED"))
        return QStringLiteral("Validé");
    if (status == QLatin1String("CANCELLED"))
        return QStringLiteral("Annulé");
    return status;
}

} // namespace zantiro::InventoryTexts
