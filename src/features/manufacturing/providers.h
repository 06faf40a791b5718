#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ManufacturingOrderController;
class ManufacturingOrderRepository;
class ProductBomController;
class ProductBomRepository;

// Bills of materials. The repository is built once, on first read, and kept while the application
// runs; the controller lives with the signed-in user's session.
extern const Provider<std::shared_ptr<ProductBomRepository>> productBomRepositoryProvider;
extern const StateNotifierProvider<ProductBomController> productBomControllerProvider;

// Manufacturing orders: the same lifetimes.
extern const Provider<std::shared_ptr<ManufacturingOrderRepository>> manufacturingOrderRepositoryProvider;
extern const StateNotifierProvider<ManufacturingOrderController> manufacturingOrderControllerProvider;

} // namespace zantiro
