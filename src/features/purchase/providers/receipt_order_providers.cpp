/*
 * Wires the receipt-order side of purchasing, from the shared HTTP client through datasource and
 * repository to the use case and the controller the pages call. Each provider reads its dependency
 * inside its lambda, so a link is looked up when the provider is built and not during static
 * initialisation, where order across source files is not fixed. The historical regularisation
 * datasource sits beside that chain, directly on the client.
 */
#include "features/purchase/public/receipt_order_providers.h"

#include "core/network/dio_client_provider.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/data/historical_regularization/historical_regularization_remote_datasource.h"
#include "features/purchase/data/receipt_order/achat_repository_impl.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"

namespace zantiro {

const Provider<std::shared_ptr<AchatRepository>> achatRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AchatRepository> {
        // The declared return type makes the lambda hand out the interface, so readers never
        // depend on the implementation class.
        return std::make_shared<AchatRepositoryImpl>(
            std::make_shared<AchatRemoteDatasource>(*ref.read(dioClientProvider)));
    });

const Provider<std::shared_ptr<GetAchatsUseCase>> getAchatsUseCaseProvider(
    [](Ref& ref) { return std::make_shared<GetAchatsUseCase>(ref.read(achatRepositoryProvider)); });

// The use case is only read, while unconfirmedWritesProvider is watched, which makes the
// controller depend on it.
const StateNotifierProvider<AchatController> achatControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<AchatController>(
        ref.read(getAchatsUseCaseProvider), ref.watch(unconfirmedWritesProvider));
});

const StateProvider<int> achatReloadTriggerProvider([](Ref&) { return 0; });

const Provider<std::shared_ptr<HistoricalRegularizationRemoteDatasource>>
    historicalRegularizationRemoteDatasourceProvider([](Ref& ref) {
        return std::make_shared<HistoricalRegularizationRemoteDatasource>(*ref.read(dioClientProvider));
    });

const FutureProviderFamily<HistoricalRegularizationEligibilityModel, qint64>
    historicalRegularizationEligibilityProvider(autoDispose, userScoped,
        [](Ref& ref, qint64 receiptOrderId) -> QCoro::Task<HistoricalRegularizationEligibilityModel> {
            // The local shared_ptr lives in the coroutine frame, so the datasource outlasts the
            // request; ref is not used after the suspension.
            const std::shared_ptr<HistoricalRegularizationRemoteDatasource> datasource
                = ref.read(historicalRegularizationRemoteDatasourceProvider);
            QCoro::Task<HistoricalRegularizationEligibilityModel> pending
                = datasource->checkEligibility(receiptOrderId);
            co_return co_await pending;
        });

} // namespace zantiro
