/*
 * Serves withholding tax types as domain entities by delegating to the remote datasource. Entities
 * become models on the way out and answers become entities on the way back. Nothing is cached, so
 * each call goes to the datasource, and exceptions pass through the awaits unchanged.
 */
#include "features/purchase/withholding/data/withholding_tax_type_repository_impl.h"

namespace zantiro {

WithholdingTaxTypeRepositoryImpl::WithholdingTaxTypeRepositoryImpl(DioClient& client)
    : m_remote(client)
{
}

QCoro::Task<QList<WithholdingTaxType>> WithholdingTaxTypeRepositoryImpl::findActive()
{
    QCoro::Task<QList<WithholdingTaxTypeModel>> pending = m_remote.findActive();
    const QList<WithholdingTaxTypeModel> models = co_await pending;
    QList<WithholdingTaxType> types;
    types.reserve(models.size());
    // Keeps the order of the answer; a model without id becomes an entity with id 0.
    for (const WithholdingTaxTypeModel& model : models)
        types.append(model.toEntity());
    co_return types;
}

QCoro::Task<WithholdingTaxType> WithholdingTaxTypeRepositoryImpl::create(
    WithholdingTaxType type, IdempotencyKey key)
{
    QCoro::Task<WithholdingTaxTypeModel> pending
        = m_remote.create(WithholdingTaxTypeModel::fromEntity(type), key);
    // The returned entity comes from the server's answer, so callers should use it in place of the
    // one they passed, whose id may still be 0.
    const WithholdingTaxTypeModel created = co_await pending;
    co_return created.toEntity();
}

QCoro::Task<WithholdingTaxType> WithholdingTaxTypeRepositoryImpl::update(
    qint64 id, WithholdingTaxType type, IdempotencyKey key)
{
    QCoro::Task<WithholdingTaxTypeModel> pending
        = m_remote.update(id, WithholdingTaxTypeModel::fromEntity(type), std::move(key));
    const WithholdingTaxTypeModel updated = co_await pending;
    co_return updated.toEntity();
}

QCoro::Task<> WithholdingTaxTypeRepositoryImpl::remove(qint64 id, IdempotencyKey key)
{
    QCoro::Task<> pending = m_remote.remove(id, std::move(key));
    co_await pending;
}

} // namespace zantiro
