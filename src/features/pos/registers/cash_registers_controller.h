#pragma once

#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/pos/registers/domain/cash_register.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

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
    // One switch of a register is one intent under its key, kept while its outcome is unknown:
    // after a lost answer the register read back says whether it holds the state asked. Switched
    // the other way meanwhile, the switch first sent is settled first, then this one goes under
    // a key of its own. Reloads after the change, or after a lost answer the list could not
    // settle; a refusal, or an outcome still unknown, reaches the caller.
    QCoro::Task<> setActive(qint64 id, bool active);
    // Reloads after the creation; a refusal reaches the caller. Under the key of the user's intent.
    QCoro::Task<CashRegister> create(QString code, QString name, IdempotencyKey key);
    // After a lost answer: the register the server lists holding what the creation sent (its
    // code, name, store and active state); reloads the list either way, so the page shows what
    // the server holds.
    QCoro::Task<std::optional<CashRegister>> findCreated(QString code, QString name);
    // A lost answer is asked again under its key, which gives back the code first made.
    QCoro::Task<PairingCode> generatePairing(qint64 id);

private:
    UseCases m_useCases;
    std::uint64_t m_loads = 0;
    QHash<qint64, WriteIntent> m_switches; // by register
    QHash<qint64, WriteIntent> m_pairingCodes; // by register
};

} // namespace zantiro
