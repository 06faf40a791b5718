#include "features/inventory/public/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/inventory/data/inventory_remote_datasource.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/public/inventory_use_cases.h"

namespace zantiro {

const Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<InventoryRepository> {
        return std::make_shared<InventoryRepositoryImpl>(
            std::make_shared<InventoryRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<CreateInventory>> createInventoryUC(
    [](Ref& ref) { return std::make_shared<CreateInventory>(ref.read(inventoryRepositoryProvider)); });

const Provider<std::shared_ptr<UpsertLine>> upsertLineUC(
    [](Ref& ref) { return std::make_shared<UpsertLine>(ref.read(inventoryRepositoryProvider)); });

const Provider<std::shared_ptr<GetInventory>> getInventoryUC(
    [](Ref& ref) { return std::make_shared<GetInventory>(ref.read(inventoryRepositoryProvider)); });

} // namespace zantiro
