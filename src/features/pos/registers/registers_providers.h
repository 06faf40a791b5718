/*
 * Declares the providers through which the rest of the program reaches the registers: datasource,
 * repository, use cases and controller. Reading the controller is enough to pull in the others,
 * since its factory watches the use cases and they watch the repository.
 */
#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

// Forward declarations are enough for these handles; code that calls into one of the objects must
// include its own header.
class ActivateCashRegisterUseCase;
class CashRegisterRemoteDatasource;
class CashRegisterRepository;
class CashRegistersController;
class CreateCashRegisterUseCase;
class DeactivateCashRegisterUseCase;
class GeneratePairingCodeUseCase;
class GetCashRegistersUseCase;

extern const Provider<std::shared_ptr<CashRegisterRemoteDatasource>> cashRegisterRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<CashRegisterRepository>> cashRegisterRepositoryProvider;
extern const Provider<std::shared_ptr<GetCashRegistersUseCase>> getCashRegistersUseCaseProvider;
extern const Provider<std::shared_ptr<CreateCashRegisterUseCase>> createCashRegisterUseCaseProvider;
extern const Provider<std::shared_ptr<ActivateCashRegisterUseCase>> activateCashRegisterUseCaseProvider;
extern const Provider<std::shared_ptr<DeactivateCashRegisterUseCase>> deactivateCashRegisterUseCaseProvider;
extern const Provider<std::shared_ptr<GeneratePairingCodeUseCase>> generatePairingCodeUseCaseProvider;
// Kept for the run; its first read starts a load.
extern const StateNotifierProvider<CashRegistersController> cashRegistersControllerProvider;

} // namespace zantiro
