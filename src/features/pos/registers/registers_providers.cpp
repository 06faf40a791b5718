/*
 * Builds the object chain behind the company's registers: the HTTP client goes into a remote
 * datasource, the datasource into a repository, the repository into five use cases, and the use
 * cases into one controller. Each factory takes its inputs with ref.watch, so a provider names
 * what it needs and the container resolves it on read. Creation is the one use case that also
 * needs a store id, which it gets through a function.
 */
#include "features/pos/registers/registers_providers.h"

#include "core/async/fire_and_forget.h"
#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/pos/registers/cash_registers_controller.h"
#include "features/pos/registers/data/cash_register_remote_datasource.h"
#include "features/pos/registers/data/cash_register_repository_impl.h"
#include "features/pos/registers/data/till_store_source.h"
#include "features/pos/registers/domain/cash_register_use_cases.h"

namespace zantiro {

namespace {

// Serves as the factory function itself, as in overRepository<GetCashRegistersUseCase>. It fits a
// use case whose constructor can take the repository alone; one that needs more, as creation does,
// has its own lambda.
template <class UseCase> std::shared_ptr<UseCase> overRepository(Ref& ref)
{
    return std::make_shared<UseCase>(ref.watch(cashRegisterRepositoryProvider));
}

} // namespace

const Provider<std::shared_ptr<CashRegisterRemoteDatasource>> cashRegisterRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<CashRegisterRemoteDatasource>(*ref.watch(dioClientProvider)); });

// The declared return type turns the pointer to the implementation into one to the interface, the
// type the provider hands out.
const Provider<std::shared_ptr<CashRegisterRepository>> cashRegisterRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CashRegisterRepository> {
        return std::make_shared<CashRegisterRepositoryImpl>(ref.watch(cashRegisterRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<GetCashRegistersUseCase>> getCashRegistersUseCaseProvider(
    overRepository<GetCashRegistersUseCase>);
const Provider<std::shared_ptr<CreateCashRegisterUseCase>> createCashRegisterUseCaseProvider([](Ref& ref) {
    auto source
        = std::make_shared<TillStoreSource>(*ref.watch(preferencesProvider), *ref.watch(dioClientProvider));
    // The lambda holds the source by shared_ptr, keeping it alive as long as the use case keeps
    // the function. The store id is looked up when the function is called, not when the use case
    // is built.
    return std::make_shared<CreateCashRegisterUseCase>(
        ref.watch(cashRegisterRepositoryProvider), [source] { return source->storeId(); });
});
const Provider<std::shared_ptr<ActivateCashRegisterUseCase>> activateCashRegisterUseCaseProvider(
    overRepository<ActivateCashRegisterUseCase>);
const Provider<std::shared_ptr<DeactivateCashRegisterUseCase>> deactivateCashRegisterUseCaseProvider(
    overRepository<DeactivateCashRegisterUseCase>);
const Provider<std::shared_ptr<GeneratePairingCodeUseCase>> generatePairingCodeUseCaseProvider(
    overRepository<GeneratePairingCodeUseCase>);

const StateNotifierProvider<CashRegistersController> cashRegistersControllerProvider(
    userScoped, [](Ref& ref) {
        // Designated initializers must keep the order in which UseCases declares its members.
        auto controller = std::make_unique<CashRegistersController>(CashRegistersController::UseCases {
            .list = ref.watch(getCashRegistersUseCaseProvider),
            .create = ref.watch(createCashRegisterUseCaseProvider),
            .activate = ref.watch(activateCashRegisterUseCaseProvider),
            .deactivate = ref.watch(deactivateCashRegisterUseCaseProvider),
            .pairingCode = ref.watch(generatePairingCodeUseCaseProvider),
        });
        // The load may still be running after the return: the unique_ptr changes hands, but the
        // controller stays at the same address.
        fireAndForget(controller->load()); // never fails: ends in the error state
        return controller;
    });

} // namespace zantiro
