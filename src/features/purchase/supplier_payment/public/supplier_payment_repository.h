#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The supplier payments of the server as entities. Failures are the client's ApiError, or the
// JsonTypeError of a malformed answer, unchanged.
class SupplierPaymentRepository {
public:
    virtual ~SupplierPaymentRepository() = default;

    // The page always holds up to twenty: `size` is not sent. `sort` is "paymentDate,asc" or
    // "paymentDate,desc".
    virtual QCoro::Task<PaginatedResponse<SupplierPayment>> searchSupplierPayments(
        std::optional<SupplierPaymentFilterRequest> filter, int page, int size, QString sort)
        = 0;
    virtual QCoro::Task<SupplierPayment> findSupplierPaymentById(qint64 id) = 0;
    // The server keeps it as a draft.
    virtual QCoro::Task<SupplierPayment> createSupplierPayment(
        SupplierPaymentRequestModel request, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> validateSupplierPayment(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<> cancelSupplierPayment(qint64 id, IdempotencyKey key) = 0;
    // In the server's order.
    virtual QCoro::Task<QList<OpenReceiptOrder>> getOpenReceiptOrdersBySupplier(qint64 supplierId) = 0;
    virtual QCoro::Task<SupplierBalance> getSupplierBalance(qint64 supplierId) = 0;
};

} // namespace zantiro
