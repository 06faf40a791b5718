#pragma once

#include "core/network/write_intent.h"
#include "features/manufacturing/data/product_bom_model.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class DioClient;

// The "/api/manufacturing/boms" calls. Failures are the client's ApiError, or JsonTypeError for an
// answer that does not read.
class ProductBomRemoteDatasource {
public:
    explicit ProductBomRemoteDatasource(DioClient& client);

    QCoro::Task<QList<ProductBomModel>> findAll();
    QCoro::Task<ProductBomModel> findById(qint64 id);
    QCoro::Task<ProductBomModel> create(ProductBomModel model, IdempotencyKey key);
    QCoro::Task<ProductBomModel> update(qint64 id, ProductBomModel model, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    QCoro::Task<ProductBomModel> activate(qint64 id, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
