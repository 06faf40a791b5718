#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class BackToDraftInventory;
class CancelInventory;
class DeleteLine;
class SearchInventories;
class StartInventory;
class ValidateInventory;

// The stock-count use cases only this feature calls (the others are in public/providers.h). Built
// once, on first read, and kept while the application runs.
extern const Provider<std::shared_ptr<SearchInventories>> searchInventoriesUC;
extern const Provider<std::shared_ptr<DeleteLine>> deleteLineUC;
extern const Provider<std::shared_ptr<StartInventory>> startInventoryUC;
extern const Provider<std::shared_ptr<BackToDraftInventory>> backToDraftUC;
extern const Provider<std::shared_ptr<ValidateInventory>> validateInventoryUC;
extern const Provider<std::shared_ptr<CancelInventory>> cancelInventoryUC;

} // namespace zantiro
