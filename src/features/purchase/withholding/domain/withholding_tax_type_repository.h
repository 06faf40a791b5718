#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

// The withholding tax types the server knows. Every failure reaches the caller.
class WithholdingTaxTypeRepository {
public:
    virtual ~WithholdingTaxTypeRepository() = default;

    // Every type the server answers, in its order.
    virtual QCoro::Task<QList<WithholdingTaxType>> findActive() = 0;
    // The type as the server created it.
    virtual QCoro::Task<WithholdingTaxType> create(WithholdingTaxType type, IdempotencyKey key) = 0;
    virtual QCoro::Task<WithholdingTaxType> update(qint64 id, WithholdingTaxType type, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<> remove(qint64 id, IdempotencyKey key) = 0;
};

} // namespace zantiro
