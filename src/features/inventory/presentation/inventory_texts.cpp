#include "features/inventory/presentation/inventory_texts.h"

#include "common/widgets/snackbar_util.h"
#include "core/util/json_read.h"

namespace zantiro::InventoryTexts {

QString day(const Inventory& inventory)
{
    return inventory.inventoryDate.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString failure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("Réponse du serveur illisible.");
    } catch (const std::exception&) {
        return SnackbarUtil::extractMessage(error);
    }
}

} // namespace zantiro::InventoryTexts
