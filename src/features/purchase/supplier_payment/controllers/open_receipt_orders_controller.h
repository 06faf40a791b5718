#pragma once

#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace zantiro {

class SupplierPaymentRepository;

// The open receipt orders of the supplier last loaded, in the server's order, and the creation of
// payments. An empty list at first; when loads overlap, only the last one asked sets the state.
class OpenReceiptOrdersController final : public StateNotifier<AsyncValue<QList<OpenReceiptOrder>>> {
public:
    using State = AsyncValue<QList<OpenReceiptOrder>>;

    explicit OpenReceiptOrdersController(std::shared_ptr<SupplierPaymentRepository> repository);

    // Never fails (a failure is the error state).
    QCoro::Task<> loadOpenReceiptOrdersBySupplier(qint64 supplierId);
    // The created draft, after loading the open receipt orders of its supplier (a failed load only
    // ends in the error state). A refused creation reaches the caller and loads nothing.
    QCoro::Task<SupplierPayment> createSupplierPayment(
        SupplierPaymentRequestModel request, IdempotencyKey key);

private:
    std::shared_ptr<SupplierPaymentRepository> m_repository;
    LatestAnswer m_loads;
};

} // namespace zantiro
