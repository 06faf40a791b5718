/*
 * Stands between the program's payment entities and the datasource's models: each method passes
 * its call on, awaits the answer and turns models into entities. Every method first copies the
 * shared pointer to the datasource into a local, which lives as long as the coroutine, so an
 * answer can still be handled after the repository itself has gone. Failures are not caught here
 * and reach the awaiting caller.
 */
#include "features/purchase/supplier_payment/data/supplier_payment_repository_impl.h"

#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"

#include <utility>

namespace zantiro {

SupplierPaymentRepositoryImpl::SupplierPaymentRepositoryImpl(
    std::shared_ptr<SupplierPaymentRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<SupplierPayment>> SupplierPaymentRepositoryImpl::searchSupplierPayments(
    std::optional<SupplierPaymentFilterRequest> filter, int page, int /*size*/, QString sort)
{
    // Held for the wait: the repository may go before the answer comes.
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    // The size asked for is not passed on: the datasource puts its own kPageSize, 20, into the
    // query. A caller giving another size still gets pages of twenty.
    QCoro::Task<PaginatedResponse<SupplierPaymentModel>> pending
        = datasource->searchSupplierPayments(std::move(filter), page, std::move(sort));
    const PaginatedResponse<SupplierPaymentModel> models = co_await pending;
    // Each record becomes its entity, which leaves the model's unallocated amount behind.
    co_return models.map([](const SupplierPaymentModel& model) { return model.toEntity(); });
}

QCoro::Task<SupplierPayment> SupplierPaymentRepositoryImpl::findSupplierPaymentById(qint64 id)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    QCoro::Task<SupplierPaymentModel> pending = datasource->findSupplierPaymentById(id);
    // The entity is taken straight from the awaited model, so a payment looked up has the same
    // fields as one from a search.
    co_return (co_await pending).toEntity();
}

QCoro::Task<SupplierPayment> SupplierPaymentRepositoryImpl::createSupplierPayment(
    SupplierPaymentRequestModel request, IdempotencyKey key)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    // The request is moved on and must not be read after this. The key goes through unchanged, so
    // the sending stays tied to the caller's intent.
    QCoro::Task<SupplierPaymentModel> pending = datasource->createSupplierPayment(std::move(request), key);
    co_return (co_await pending).toEntity();
}

QCoro::Task<> SupplierPaymentRepositoryImpl::validateSupplierPayment(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    QCoro::Task<> pending = datasource->validateSupplierPayment(id, key);
    // There is no payment to return, as the datasource drops the server's text. A caller that
    // wants the new status has to read the payment again.
    co_await pending;
}

QCoro::Task<> SupplierPaymentRepositoryImpl::cancelSupplierPayment(qint64 id, IdempotencyKey key)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    QCoro::Task<> pending = datasource->cancelSupplierPayment(id, key);
    co_await pending;
}

QCoro::Task<QList<OpenReceiptOrder>> SupplierPaymentRepositoryImpl::getOpenReceiptOrdersBySupplier(
    qint64 supplierId)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<OpenReceiptOrderModel>> pending
        = datasource->getOpenReceiptOrdersBySupplier(supplierId);
    const QList<OpenReceiptOrderModel> models = co_await pending;
    QList<OpenReceiptOrder> orders;
    orders.reserve(models.size());
    // Keeps the order of the answer. The payment status and the order date the models hold are not
    // carried over.
    for (const OpenReceiptOrderModel& model : models)
        orders.append(model.toEntity());
    co_return orders;
}

QCoro::Task<SupplierBalance> SupplierPaymentRepositoryImpl::getSupplierBalance(qint64 supplierId)
{
    const std::shared_ptr<SupplierPaymentRemoteDatasource> datasource = m_datasource;
    QCoro::Task<SupplierBalanceModel> pending = datasource->getSupplierBalance(supplierId);
    // The supplier's id and name stay behind in the model; the caller already has the id it asked
    // with.
    co_return (co_await pending).toEntity();
}

} // namespace zantiro
