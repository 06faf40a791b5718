/*
 * Implements the domain's ledger repository over the remote datasource, so that the models stay
 * out of the domain.
 */
#pragma once

#include "features/purchase/supplier_ledger/domain/supplier_ledger_repository.h"

#include <memory>

namespace zantiro {

class SupplierLedgerRemoteDatasource;

class SupplierLedgerRepositoryImpl final : public SupplierLedgerRepository {
public:
    explicit SupplierLedgerRepositoryImpl(std::shared_ptr<SupplierLedgerRemoteDatasource> datasource);

    QCoro::Task<SupplierLedger> getSupplierLedger(
        qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter) override;

private:
    // Shared, so that a request under way can hold its own copy.
    std::shared_ptr<SupplierLedgerRemoteDatasource> m_datasource;
};

} // namespace zantiro
