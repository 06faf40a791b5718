/*
 * Declares the repository implementation that puts the remote datasource behind the domain
 * interface, so callers can depend on entities and not on the transport models.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/withholding/data/withholding_tax_type_remote_datasource.h"
#include "features/purchase/withholding/domain/withholding_tax_type_repository.h"

namespace zantiro {

class DioClient;

class WithholdingTaxTypeRepositoryImpl final : public WithholdingTaxTypeRepository {
public:
    explicit WithholdingTaxTypeRepositoryImpl(DioClient& client);

    QCoro::Task<QList<WithholdingTaxType>> findActive() override;
    QCoro::Task<WithholdingTaxType> create(WithholdingTaxType type, IdempotencyKey key) override;
    QCoro::Task<WithholdingTaxType> update(qint64 id, WithholdingTaxType type, IdempotencyKey key) override;
    QCoro::Task<> remove(qint64 id, IdempotencyKey key) override;

private:
    // Held by value, yet it keeps a reference to the client given to the constructor, which must
    // outlive this repository.
    WithholdingTaxTypeRemoteDatasource m_remote;
};

} // namespace zantiro
