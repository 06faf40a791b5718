#pragma once

#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/supplier_ledger/domain/supplier_ledger.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class GetSupplierLedgerUseCase;

// One supplier's ledger: loading, the ledger or the failure. The previous ledger is not kept
// during a load; when loads overlap, only the last one started becomes the state.
class SupplierLedgerController final : public StateNotifier<AsyncValue<SupplierLedger>> {
public:
    explicit SupplierLedgerController(std::shared_ptr<GetSupplierLedgerUseCase> useCase);
    ~SupplierLedgerController() override;

    // Never throws.
    QCoro::Task<> load(qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter = std::nullopt);

private:
    std::shared_ptr<GetSupplierLedgerUseCase> m_useCase;
    LatestAnswer m_loads;
};

} // namespace zantiro
