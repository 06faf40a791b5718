#pragma once

#include <QString>

namespace zantiro::InventoryRoutes {

// The count sheet of a stock-count session, opened with the session's id.
inline const QString kDetail = QStringLiteral("inventoryDetail");
inline const QString kInventoryId = QStringLiteral("inventoryId");

} // namespace zantiro::InventoryRoutes
