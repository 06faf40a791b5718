#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/purchase/supplier_payment/data/supplier_payment_models.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class DioClient;

// The seven supplier-payment routes. Each throws the client's ApiError, or the JsonTypeError of a
// malformed answer.
class SupplierPaymentRemoteDatasource {
public:
    static constexpr int kPageSize = 20;
    static inline const QString kNewestFirst = QStringLiteral("paymentDate,desc");

    explicit SupplierPaymentRemoteDatasource(DioClient& client);

    // Twenty a page; no filter sends an empty object.
    QCoro::Task<PaginatedResponse<SupplierPaymentModel>> searchSupplierPayments(
        std::optional<SupplierPaymentFilterRequest> filter, int page, QString sort);
    QCoro::Task<SupplierPaymentModel> findSupplierPaymentById(qint64 id);
    QCoro::Task<SupplierPaymentModel> createSupplierPayment(
        SupplierPaymentRequestModel request, IdempotencyKey key);
    // Both ignore what the server answers.
    QCoro::Task<> validateSupplierPayment(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancelSupplierPayment(qint64 id, IdempotencyKey key);
    QCoro::Task<QList<OpenReceiptOrderModel>> getOpenReceiptOrdersBySupplier(qint64 supplierId);
    QCoro::Task<SupplierBalanceModel> getSupplierBalance(qint64 supplierId);

private:
    DioClient& m_client;
};

} // namespace zantiro
