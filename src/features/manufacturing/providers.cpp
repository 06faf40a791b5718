/*
 * Wires two parallel stacks, bills of materials and manufacturing orders: a remote datasource over
 * the shared network client goes into a repository, and the repository into a controller.
 * Controllers get their repository through its provider, so both layers can be replaced apart.
 */
#include "features/manufacturing/providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/manufacturing/controllers/manufacturing_order_controller.h"
#include "features/manufacturing/controllers/product_bom_controller.h"
#include "features/manufacturing/data/manufacturing_order_remote_datasource.h"
#include "features/manufacturing/data/manufacturing_order_repository_impl.h"
#include "features/manufacturing/data/product_bom_remote_datasource.h"
#include "features/manufacturing/data/product_bom_repository_impl.h"

namespace zantiro {

// The trailing return type converts the implementation's pointer to the repository type the
// provider holds.
const Provider<std::shared_ptr<ProductBomRepository>> productBomRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ProductBomRepository> {
        return std::make_shared<ProductBomRepositoryImpl>(
            std::make_shared<ProductBomRemoteDatasource>(*ref.read(dioClientProvider)));
    });

// User-scoped, while the repository it reads is not: anything cached in the repository would
// outlive the session and reach the next user's controller.
const StateNotifierProvider<ProductBomController> productBomControllerProvider(userScoped,
    [](Ref& ref) { return std::make_unique<ProductBomController>(ref.read(productBomRepositoryProvider)); });

const Provider<std::shared_ptr<ManufacturingOrderRepository>> manufacturingOrderRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ManufacturingOrderRepository> {
        // Unlike the bills' datasource, this one is also handed the clock.
        return std::make_shared<ManufacturingOrderRepositoryImpl>(
            std::make_shared<ManufacturingOrderRemoteDatasource>(
                *ref.read(dioClientProvider), *ref.read(clockProvider)));
    });

const StateNotifierProvider<ManufacturingOrderController> manufacturingOrderControllerProvider(
    userScoped, [](Ref& ref) {
        return std::make_unique<ManufacturingOrderController>(ref.read(manufacturingOrderRepositoryProvider));
    });

} // namespace zantiro
