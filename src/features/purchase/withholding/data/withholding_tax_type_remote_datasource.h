#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/withholding/data/withholding_tax_type_model.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class DioClient;

// The withholding tax types on the server.
class WithholdingTaxTypeRemoteDatasource {
public:
    explicit WithholdingTaxTypeRemoteDatasource(DioClient& client);

    // The answer must be a JSON list of objects (else JsonTypeError), kept in its order.
    QCoro::Task<QList<WithholdingTaxTypeModel>> findActive();
    QCoro::Task<WithholdingTaxTypeModel> create(WithholdingTaxTypeModel model, IdempotencyKey key);
    QCoro::Task<WithholdingTaxTypeModel> update(qint64 id, WithholdingTaxTypeModel model, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
