/*
 * Chains the finance section's objects: the controller takes the repository, which takes the
 * remote datasource, which is built on the client read from dioClientProvider.
 */
#include "features/finance/providers/finance_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/state/ref.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/data/datasources/finance_remote_datasource.h"
#include "features/finance/data/repositories/finance_repository_impl.h"

namespace zantiro {

const Provider<std::shared_ptr<FinanceRemoteDatasource>> financeRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<FinanceRemoteDatasource>(*ref.read(dioClientProvider)); });

// The explicit return type turns the FinanceRepositoryImpl pointer into one to the interface, so
// users of this provider need not know the implementation.
const Provider<std::shared_ptr<FinanceRepository>> financeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FinanceRepository> {
        return std::make_shared<FinanceRepositoryImpl>(ref.watch(financeRemoteDatasourceProvider));
    });

const StateNotifierProvider<FinanceController> financeControllerProvider(userScoped, [](Ref& ref) {
    return std::make_unique<FinanceController>(
        ref.watch(financeRepositoryProvider), ref.read(unconfirmedWritesProvider));
});

} // namespace zantiro
