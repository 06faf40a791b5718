/*
 * Gives the controller its single entry to the supplier ledger, through the repository interface
 * rather than an implementation.
 */
#pragma once

#include "features/purchase/supplier_ledger/domain/supplier_ledger_repository.h"

#include <memory>

namespace zantiro {

class GetSupplierLedgerUseCase {
public:
    explicit GetSupplierLedgerUseCase(std::shared_ptr<SupplierLedgerRepository> repository);

    QCoro::Task<SupplierLedger> call(qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter);

private:
    std::shared_ptr<SupplierLedgerRepository> m_repository;
};

} // namespace zantiro
