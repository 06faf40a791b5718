#pragma once

#include "common/paging/paginated_response.h"
#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class SupplierPaymentRepository;

// The page of supplier payments the list shows. Loading from creation, with nothing asked: the
// list page starts the first load. Every load drops the page shown; when loads overlap, only the
// last one asked sets the state.
class SupplierPaymentListController final
    : public StateNotifier<AsyncValue<PaginatedResponse<SupplierPayment>>> {
public:
    using Page = PaginatedResponse<SupplierPayment>;
    using State = AsyncValue<Page>;

    explicit SupplierPaymentListController(std::shared_ptr<SupplierPaymentRepository> repository);

    // Twenty a page; never fails (a failure is the error state).
    QCoro::Task<> searchSupplierPayments(std::optional<SupplierPaymentFilterRequest> filter = std::nullopt,
        int page = 0, QString sort = QStringLiteral("paymentDate,desc"));
    // Leaves the state alone; failures reach the caller.
    QCoro::Task<SupplierPayment> findSupplierPaymentById(qint64 id);
    // Each then loads the first page of all payments, newest first. A refusal reaches the caller
    // and loads nothing.
    QCoro::Task<> validateSupplierPayment(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancelSupplierPayment(qint64 id, IdempotencyKey key);

private:
    std::shared_ptr<SupplierPaymentRepository> m_repository;
    LatestAnswer m_loads;
};

} // namespace zantiro
