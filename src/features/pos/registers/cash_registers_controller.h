#pragma once

#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/pos/registers/domain/cash_register.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <memory>

namespace zantiro {

class ActivateCashRegisterUseCase;
class CreateCashRegisterUseCase;
class DeactivateCashRegisterUseCase;
class GeneratePairingCodeUseCase;
class GetCashRegistersUseCase;

// The company's registers sorted by code (character order: upper case before lower case), kept for
// the run so the page shows the last list when it opens again.
class CashRegistersController final : public StateNotifier<AsyncValue<QList<CashRegister>>> {
public:
    using State = AsyncValue<QList<CashRegister>>;

    struct UseCases {
        std::shared_ptr<GetCashRegistersUseCase> list;
        std::shared_ptr<CreateCashRegisterUseCase> create;
        std::shared_ptr<ActivateCashRegisterUseCase> activate;
        std::shared_ptr<DeactivateCashRegisterUseCase> deactivate;
        std::shared_ptr<GeneratePairingCodeUseCase> pairingCode;
    };

    explicit CashRegistersController(UseCases useCases);

    // Never fails: a failure ends in the error state; of overlapping loads the last one wins.
    QCoro::Task<> load();
    // Reloads after the change, or after a lost answer the server's list could not settle; a
    // refusal reaches the caller and reloads nothing.
    QCoro::Task<> setActive(qint64 id, bool active);
    // Reloads after the creation; a refusal reaches the caller. Under the key of the user's intent.
    QCoro::Task<> create(QString code, QString name, IdempotencyKey key);
    // After a lost answer: whether the server lists a register of this code (a code is unique);
    // reloads the list either way, so the page shows what the server holds.
    QCoro::Task<bool> holdsRegister(QString code);
    QCoro::Task<PairingCode> generatePairing(qint64 id);

private:
    UseCases m_useCases;
    std::uint64_t m_loads = 0;
};

} // namespace zantiro
