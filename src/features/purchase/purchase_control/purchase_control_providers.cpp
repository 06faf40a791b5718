/*
 * Wires the anomaly review as a chain of providers, from the HTTP client through the datasource,
 * the repository and the use case to the controller. Each one reads the step before it through
 * ref.
 */
#include "features/purchase/purchase_control/purchase_control_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/purchase/purchase_control/data/purchase_control_remote_datasource.h"
#include "features/purchase/purchase_control/data/purchase_control_repository_impl.h"
#include "features/purchase/purchase_control/domain/get_purchase_anomalies_use_case.h"
#include "features/purchase/purchase_control/purchase_control_controller.h"

namespace zantiro {

const Provider<std::shared_ptr<PurchaseControlRemoteDatasource>> purchaseControlRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<PurchaseControlRemoteDatasource>(*ref.read(dioClientProvider)); });

const Provider<std::shared_ptr<PurchaseControlRepository>> purchaseControlRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<PurchaseControlRepository> {
        // The lambda names its return type because make_shared yields a pointer to the
        // implementation, while the provider holds the interface.
        return std::make_shared<PurchaseControlRepositoryImpl>(
            ref.read(purchaseControlRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<GetPurchaseAnomaliesUseCase>> getPurchaseAnomaliesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetPurchaseAnomaliesUseCase>(ref.read(purchaseControlRepositoryProvider));
    });

const StateNotifierProvider<PurchaseControlController> purchaseControlControllerProvider(
    userScoped, [](Ref& ref) {
        // The clock is dereferenced here and used just while the controller is constructed, which
        // keeps no reference to it.
        return std::make_unique<PurchaseControlController>(
            ref.read(getPurchaseAnomaliesUseCaseProvider), *ref.read(clockProvider));
    });

} // namespace zantiro
