/*
 * Passes each repository operation to the remote datasource and converts the models it returns
 * into domain entities. Arguments move down, the task is awaited, and the result is mapped by
 * toEntity(), so callers above depend on no JSON type. Nothing is caught here: a failed request or
 * unreadable answer surfaces when the caller awaits the returned task.
 */
#include "features/debts/data/debt_repository_impl.h"

#include "features/debts/data/debt_remote_datasource.h"

#include <utility>

namespace zantiro {

namespace {

template <class Model> auto entitiesOf(const QList<Model>& models)
{
    // The element type is deduced from toEntity(). The call to first() inside decltype is not
    // evaluated, so an empty list is fine.
    QList<decltype(models.first().toEntity())> entities;
    entities.reserve(models.size());
    for (const Model& model : models)
        entities.append(model.toEntity());
    return entities;
}

} // namespace

DebtRepositoryImpl::DebtRepositoryImpl(std::shared_ptr<DebtRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

// Each operation holds the datasource for its whole run: it outlives a rebuilt repository.

QCoro::Task<PaginatedResponse<Debt>> DebtRepositoryImpl::getDebts(
    std::optional<qint64> customerId, int page, int size, QList<DebtStatus> statuses)
{
    // From here on the coroutine uses only this local copy and its own parameters. No member may
    // be read after the co_await, because the repository may be gone by then.
    const std::shared_ptr<DebtRemoteDatasource> datasource = m_datasource;
    // The argument order differs from this method's own: page and size come first and customerId
    // last.
    QCoro::Task<PaginatedResponse<DebtModel>> pending
        = datasource->fetchDebts(page, size, std::move(statuses), customerId);
    const PaginatedResponse<DebtModel> models = co_await pending;
    co_return models.map([](const DebtModel& model) { return model.toEntity(); });
}

QCoro::Task<QList<ClientDebtSummary>> DebtRepositoryImpl::getClientDebtSummary(QList<DebtStatus> statuses)
{
    const std::shared_ptr<DebtRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ClientDebtSummaryModel>> pending
        = datasource->fetchClientDebtSummary(std::move(statuses));
    const QList<ClientDebtSummaryModel> models = co_await pending;
    co_return entitiesOf(models);
}

QCoro::Task<Debt> DebtRepositoryImpl::payDebt(qint64 debtId, DebtPaymentRequest request)
{
    const std::shared_ptr<DebtRemoteDatasource> datasource = m_datasource;
    QCoro::Task<DebtModel> pending = datasource->payDebt(debtId, std::move(request));
    const DebtModel model = co_await pending;
    // Returns a plain Debt by value, cut down from the model that derives from it.
    co_return model.toEntity();
}

QCoro::Task<ClientDebtPaymentResult> DebtRepositoryImpl::payClientDebts(ClientDebtPaymentRequest request)
{
    const std::shared_ptr<DebtRemoteDatasource> datasource = m_datasource;
    QCoro::Task<ClientDebtPaymentResultModel> pending = datasource->payClientDebts(std::move(request));
    const ClientDebtPaymentResultModel model = co_await pending;
    // This model does not derive from its entity, so toEntity() builds the result and converts the
    // allocations one by one.
    co_return model.toEntity();
}

QCoro::Task<QList<DebtPaymentHistory>> DebtRepositoryImpl::getDebtPaymentsHistory(qint64 debtId)
{
    const std::shared_ptr<DebtRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<DebtPaymentHistoryModel>> pending = datasource->fetchDebtPaymentsHistory(debtId);
    const QList<DebtPaymentHistoryModel> models = co_await pending;
    co_return entitiesOf(models);
}

} // namespace zantiro
