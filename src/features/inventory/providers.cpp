/*
 * Wires the stock counts together: a repository over the HTTP client, use cases over that
 * repository, and two controllers over the use cases. Each factory reads what it needs through Ref
 * when it runs, so reading a controller pulls in the whole chain below it. The providers are
 * globals, so none of them should be read while another file's globals are still being
 * initialized.
 */
#include "features/inventory/providers.h"

#include "core/network/dio_client_provider.h"
#include "features/inventory/controllers/inventory_detail_controller.h"
#include "features/inventory/controllers/inventory_list_controller.h"
#include "features/inventory/data/inventory_remote_datasource.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/domain/inventory_use_cases.h"
#include "features/inventory/public/inventory_use_cases.h"
#include "features/inventory/public/product_search.h"
#include "features/inventory/public/providers.h"

#include <stdexcept>

namespace zantiro {

namespace {

// A use case over the one repository.
template <class UseCase> Provider<std::shared_ptr<UseCase>> useCaseProvider()
{
    // Fits only a use case whose constructor takes the repository alone; one that needs more must
    // have its own factory.
    return Provider<std::shared_ptr<UseCase>>(
        [](Ref& ref) { return std::make_shared<UseCase>(ref.read(inventoryRepositoryProvider)); });
}

} // namespace

const Provider<std::shared_ptr<InventoryRepository>> inventoryRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<InventoryRepository> {
        // The lambda names its return type because the provider holds the interface, while
        // make_shared gives the implementation.
        return std::make_shared<InventoryRepositoryImpl>(
            std::make_shared<InventoryRemoteDatasource>(*ref.read(dioClientProvider)));
    });

// The return type is spelled out because the body only throws and would otherwise be deduced as
// void.
const Provider<std::shared_ptr<CountableProductSearch>> countableProductSearchProvider(
    [](Ref&) -> std::shared_ptr<CountableProductSearch> {
        // A missing registration is a programming error, so it fails loudly instead of looking
        // like a search that found nothing. The override must be in place before the first read.
        throw std::logic_error("the product search of the count sheet is not registered");
    });

const Provider<std::shared_ptr<GetInventory>> getInventoryUC = useCaseProvider<GetInventory>();
const Provider<std::shared_ptr<CreateInventory>> createInventoryUC = useCaseProvider<CreateInventory>();
const Provider<std::shared_ptr<UpsertLine>> upsertLineUC = useCaseProvider<UpsertLine>();
const Provider<std::shared_ptr<SearchInventories>> searchInventoriesUC = useCaseProvider<SearchInventories>();
const Provider<std::shared_ptr<DeleteLine>> deleteLineUC = useCaseProvider<DeleteLine>();
const Provider<std::shared_ptr<StartInventory>> startInventoryUC = useCaseProvider<StartInventory>();
const Provider<std::shared_ptr<BackToDraftInventory>> backToDraftUC = useCaseProvider<BackToDraftInventory>();
const Provider<std::shared_ptr<ValidateInventory>> validateInventoryUC = useCaseProvider<ValidateInventory>();
const Provider<std::shared_ptr<CancelInventory>> cancelInventoryUC = useCaseProvider<CancelInventory>();

// Tagged autoDispose and userScoped, unlike the use cases above: the controller carries state,
// they only carry the repository.
const StateNotifierProvider<InventoryListController> inventoryListControllerProvider(autoDispose, userScoped,
    [](Ref& ref) { return std::make_unique<InventoryListController>(ref.read(searchInventoriesUC)); });

const StateNotifierProvider<InventoryDetailController> inventoryDetailControllerProvider(
    autoDispose, userScoped, [](Ref& ref) {
        // Designated initializers must follow the order in which UseCases declares its fields, so
        // reorder both together.
        return std::make_unique<InventoryDetailController>(
            InventoryDetailController::UseCases {
                .get = ref.read(getInventoryUC),
                .upsertLine = ref.read(upsertLineUC),
                .deleteLine = ref.read(deleteLineUC),
                .start = ref.read(startInventoryUC),
                .backToDraft = ref.read(backToDraftUC),
                .validate = ref.read(validateInventoryUC),
                .cancel = ref.read(cancelInventoryUC),
            },
            ref.read(unconfirmedWritesProvider));
    });

} // namespace zantiro
