/*
 * Forwards bill calls to the remote datasource and hands back plain domain bills in place of
 * models. Answers with one bill go through entity(), findAll() converts in a loop and remove()
 * passes the task on untouched. Failures are not caught here.
 */
#include "features/manufacturing/data/product_bom_repository_impl.h"

#include "features/manufacturing/data/product_bom_remote_datasource.h"

namespace zantiro {

namespace {

// Owns the task as a by-value parameter, so it lives in this frame until the answer is in.
QCoro::Task<ProductBom> entity(QCoro::Task<ProductBomModel> model)
{
    const ProductBomModel read = co_await model;
    co_return read.toEntity();
}

} // namespace

ProductBomRepositoryImpl::ProductBomRepositoryImpl(std::shared_ptr<ProductBomRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<QList<ProductBom>> ProductBomRepositoryImpl::findAll()
{
    // Keeps the datasource alive during the wait, even if the repository is destroyed meanwhile.
    const std::shared_ptr<ProductBomRemoteDatasource> datasource = m_datasource;
    QCoro::Task<QList<ProductBomModel>> pending = datasource->findAll();
    const QList<ProductBomModel> models = co_await pending;
    QList<ProductBom> boms;
    boms.reserve(models.size());
    for (const ProductBomModel& model : models)
        boms.append(model.toEntity());
    co_return boms;
}

QCoro::Task<ProductBom> ProductBomRepositoryImpl::findById(qint64 id)
{
    return entity(m_datasource->findById(id));
}

QCoro::Task<ProductBom> ProductBomRepositoryImpl::create(ProductBom bom, IdempotencyKey key)
{
    return entity(m_datasource->create(ProductBomModel::fromEntity(bom), std::move(key)));
}

// The conversion to a model happens before the request is made; the id is passed beside the bill
// because the written body has none.
QCoro::Task<ProductBom> ProductBomRepositoryImpl::update(qint64 id, ProductBom bom, IdempotencyKey key)
{
    return entity(m_datasource->update(id, ProductBomModel::fromEntity(bom), std::move(key)));
}

QCoro::Task<> ProductBomRepositoryImpl::remove(qint64 id, IdempotencyKey key)
{
    return m_datasource->remove(id, std::move(key));
}

QCoro::Task<ProductBom> ProductBomRepositoryImpl::activate(qint64 id, IdempotencyKey key)
{
    return entity(m_datasource->activate(id, std::move(key)));
}

} // namespace zantiro
