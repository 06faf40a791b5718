#pragma once

#include "core/network/write_intent.h"
#include "features/manufacturing/public/product_bom.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

// The bills of materials of the company, all on the server. Failures pass through unchanged.
class ProductBomRepository {
public:
    virtual ~ProductBomRepository() = default;

    virtual QCoro::Task<QList<ProductBom>> findAll() = 0;
    virtual QCoro::Task<ProductBom> findById(qint64 id) = 0;
    virtual QCoro::Task<ProductBom> create(ProductBom bom, IdempotencyKey key) = 0;
    virtual QCoro::Task<ProductBom> update(qint64 id, ProductBom bom, IdempotencyKey key) = 0;
    virtual QCoro::Task<> remove(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<ProductBom> activate(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
