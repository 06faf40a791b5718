#pragma once

#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

// The withholding tax types the server knows.
class WithholdingTaxTypeRepository {
public:
    virtual ~WithholdingTaxTypeRepository() = default;

    // Every type the server answers, in its order. A failure reaches the caller.
    virtual QCoro::Task<QList<WithholdingTaxType>> findActive() = 0;
};

} // namespace zantiro
