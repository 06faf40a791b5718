#pragma once

#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"

namespace zantiro {

class DioClient;

class WithholdingTaxTypeRepositoryImpl final : public WithholdingTaxTypeRepository {
public:
    explicit WithholdingTaxTypeRepositoryImpl(DioClient& client);

    // The answer must be a JSON list of objects (else JsonTypeError).
    QCoro::Task<QList<WithholdingTaxType>> findActive() override;

private:
    DioClient& m_client;
};

} // namespace zantiro
