/*
 * Declares the providers through which the rest of the program reaches the pairing feature, from
 * its data sources to the controller that holds the binding.
 */
#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

// Forward declarations are enough to name the providers' types; code that calls into the objects
// must include their own headers.
class BootstrapPosDeviceUsecase;
class CashRegisterPairingRemoteDatasource;
class CashRegisterPairingRepository;
class ClearCashRegisterBindingUsecase;
class PairCashRegisterUsecase;
class PosDeviceBindingController;
class PosDeviceLocalDatasource;
class ReadBackPairingUsecase;

// Constants at namespace scope are private to their source file by default; these extern
// declarations, included where the providers are defined, make them visible elsewhere.
extern const Provider<std::shared_ptr<PosDeviceLocalDatasource>> posDeviceLocalDatasourceProvider;
extern const Provider<std::shared_ptr<CashRegisterPairingRemoteDatasource>>
    cashRegisterPairingRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<CashRegisterPairingRepository>> cashRegisterPairingRepositoryProvider;
extern const Provider<std::shared_ptr<BootstrapPosDeviceUsecase>> bootstrapPosDeviceUsecaseProvider;
extern const Provider<std::shared_ptr<PairCashRegisterUsecase>> pairCashRegisterUsecaseProvider;
extern const Provider<std::shared_ptr<ClearCashRegisterBindingUsecase>>
    clearCashRegisterBindingUsecaseProvider;
extern const Provider<std::shared_ptr<ReadBackPairingUsecase>> readBackPairingUsecaseProvider;
// Kept for the run; its first read loads the binding with store 1 as the fallback.
extern const StateNotifierProvider<PosDeviceBindingController> posDeviceBindingControllerProvider;

} // namespace zantiro
