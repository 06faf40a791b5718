/*
 * Holds one supplier's ledger as an async value and replaces it at each load. The constructor asks
 * for nothing, so the state stays loading until load is called.
 */
#include "features/purchase/supplier_ledger/supplier_ledger_controller.h"

#include "core/state/latest_read.h"
#include "features/purchase/supplier_ledger/domain/get_supplier_ledger_use_case.h"

#include <QPointer>

#include <utility>

namespace zantiro {

SupplierLedgerController::SupplierLedgerController(std::shared_ptr<GetSupplierLedgerUseCase> useCase)
    : StateNotifier(AsyncValue<SupplierLedger>::loading())
    , m_useCase(std::move(useCase))
{
}

SupplierLedgerController::~SupplierLedgerController() = default;

QCoro::Task<> SupplierLedgerController::load(
    qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter)
{
    // Taken before the request starts, so that overlapping loads are ordered by when they were
    // asked, not by when they are answered.
    const LatestAnswer::Ticket ticket = m_loads.take();
    setState(AsyncValue<SupplierLedger>::loading());
    // The callback captures a bare this, so it may run only while the controller lives; the
    // QPointer and the ticket go along for that check and for the latest-load one.
    QCoro::Task<> reading = readLatest<SupplierLedger>(ticket, QPointer<StateNotifierBase>(this),
        m_useCase->call(supplierId, std::move(filter)),
        [this](AsyncValue<SupplierLedger> value) { setState(std::move(value)); });
    co_await reading;
}

} // namespace zantiro
