#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class CreateInventory;
class GetInventory;
class InventoryRepository;
class UpsertLine;

// Stock counts. Built once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider;
extern const Provider<std::shared_ptr<CreateInventory>> createInventoryUC;
extern const Provider<std::shared_ptr<UpsertLine>> upsertLineUC;
extern const Provider<std::shared_ptr<GetInventory>> getInventoryUC;

} // namespace zantiro
