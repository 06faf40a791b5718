/*
 * Declares the supplier payment repository on top of one shared remote datasource. Its operations
 * return QCoro tasks, so a caller gets the result or the failure by awaiting them.
 */
#pragma once

#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"

#include <memory>

namespace zantiro {

// A forward declaration is enough here, since a shared_ptr may be held to an incomplete type.
class SupplierPaymentRemoteDatasource;

class SupplierPaymentRepositoryImpl final : public SupplierPaymentRepository {
public:
    explicit SupplierPaymentRepositoryImpl(std::shared_ptr<SupplierPaymentRemoteDatasource> datasource);

    // Filter and sort come by value, so a coroutine body can own them across a suspension, where a
    // reference might dangle.
    QCoro::Task<PaginatedResponse<SupplierPayment>> searchSupplierPayments(
        std::optional<SupplierPaymentFilterRequest> filter, int page, int size, QString sort) override;
    QCoro::Task<SupplierPayment> findSupplierPaymentById(qint64 id) override;
    QCoro::Task<SupplierPayment> createSupplierPayment(
        SupplierPaymentRequestModel request, IdempotencyKey key) override;
    QCoro::Task<> validateSupplierPayment(qint64 id, IdempotencyKey key) override;
    QCoro::Task<> cancelSupplierPayment(qint64 id, IdempotencyKey key) override;
    QCoro::Task<QList<OpenReceiptOrder>> getOpenReceiptOrdersBySupplier(qint64 supplierId) override;
    QCoro::Task<SupplierBalance> getSupplierBalance(qint64 supplierId) override;

private:
    std::shared_ptr<SupplierPaymentRemoteDatasource> m_datasource;
};

} // namespace zantiro
