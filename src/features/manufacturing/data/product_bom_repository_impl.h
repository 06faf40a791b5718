/*
 * Declares the bill repository that fulfils the domain interface through a shared remote
 * datasource and keeps no bills of its own.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/manufacturing/domain/product_bom_repository.h"

#include <memory>

namespace zantiro {

class ProductBomRemoteDatasource;

class ProductBomRepositoryImpl final : public ProductBomRepository {
public:
    explicit ProductBomRepositoryImpl(std::shared_ptr<ProductBomRemoteDatasource> datasource);

    QCoro::Task<QList<ProductBom>> findAll() override;
    QCoro::Task<ProductBom> findById(qint64 id) override;
    QCoro::Task<ProductBom> create(ProductBom bom, IdempotencyKey key) override;
    QCoro::Task<ProductBom> update(qint64 id, ProductBom bom, IdempotencyKey key) override;
    QCoro::Task<> remove(qint64 id, IdempotencyKey key) override;
    QCoro::Task<ProductBom> activate(qint64 id, IdempotencyKey key) override;

private:
    // Must be set, as it is used without a null check; findAll() takes its own copy to outlast
    // this object.
    std::shared_ptr<ProductBomRemoteDatasource> m_datasource;
};

} // namespace zantiro
