/*
 * Wires the pairing feature together, from the local store and the HTTP client up to the
 * controller. Each provider builds its object from the ones it watches: two data sources feed the
 * repository, the repository feeds the four use cases, and these feed the controller. As the use
 * cases all watch one repository provider, saving, reading back and clearing act on the same
 * stored binding.
 */
#include "features/pos/pairing/pairing_providers.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/pairing/data/cash_register_pairing_remote_datasource.h"
#include "features/pos/pairing/data/cash_register_pairing_repository_impl.h"
#include "features/pos/pairing/domain/pairing_use_cases.h"
#include "features/pos/pairing/pos_device_binding_controller.h"

namespace zantiro {

// The preferences pointer is dereferenced at once, so its provider must not give null.
const Provider<std::shared_ptr<PosDeviceLocalDatasource>> posDeviceLocalDatasourceProvider(
    [](Ref& ref) { return std::make_shared<PosDeviceLocalDatasource>(*ref.watch(preferencesProvider)); });

const Provider<std::shared_ptr<CashRegisterPairingRemoteDatasource>>
    cashRegisterPairingRemoteDatasourceProvider([](Ref& ref) {
        // The data source keeps a reference to this client and no share of it, so the client has
        // to live at least as long.
        return std::make_shared<CashRegisterPairingRemoteDatasource>(*ref.watch(dioClientProvider));
    });

// The lambda names the interface as its return type; left to deduction, it would be the pointer to
// the implementation.
const Provider<std::shared_ptr<CashRegisterPairingRepository>> cashRegisterPairingRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<CashRegisterPairingRepository> {
        return std::make_shared<CashRegisterPairingRepositoryImpl>(
            ref.watch(posDeviceLocalDatasourceProvider),
            ref.watch(cashRegisterPairingRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<BootstrapPosDeviceUsecase>> bootstrapPosDeviceUsecaseProvider([](Ref& ref) {
    return std::make_shared<BootstrapPosDeviceUsecase>(ref.watch(cashRegisterPairingRepositoryProvider));
});

const Provider<std::shared_ptr<PairCashRegisterUsecase>> pairCashRegisterUsecaseProvider([](Ref& ref) {
    return std::make_shared<PairCashRegisterUsecase>(ref.watch(cashRegisterPairingRepositoryProvider));
});

const Provider<std::shared_ptr<ClearCashRegisterBindingUsecase>> clearCashRegisterBindingUsecaseProvider(
    [](Ref& ref) {
        return std::make_shared<ClearCashRegisterBindingUsecase>(
            ref.watch(cashRegisterPairingRepositoryProvider));
    });

const Provider<std::shared_ptr<ReadBackPairingUsecase>> readBackPairingUsecaseProvider([](Ref& ref) {
    return std::make_shared<ReadBackPairingUsecase>(ref.watch(cashRegisterPairingRepositoryProvider));
});

// The controller receives the container itself because it looks up the unconfirmed writes at each
// pairing, not once when it is built.
const StateNotifierProvider<PosDeviceBindingController> posDeviceBindingControllerProvider([](Ref& ref) {
    auto controller
        = std::make_unique<PosDeviceBindingController>(ref.watch(bootstrapPosDeviceUsecaseProvider),
            ref.watch(pairCashRegisterUsecaseProvider), ref.watch(clearCashRegisterBindingUsecaseProvider),
            ref.watch(readBackPairingUsecaseProvider), ref.container());
    // Loading is synchronous and runs before the controller is handed out, so the first reader
    // finds a binding or a failure, not the loading state. The 1 counts only when no store has
    // been saved.
    controller->load(1);
    return controller;
});

} // namespace zantiro
