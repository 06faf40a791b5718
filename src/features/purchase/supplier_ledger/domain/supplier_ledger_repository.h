/*
 * Sets the domain's contract for reading a supplier's ledger asynchronously, in domain types only,
 * with an optional filter.
 */
#pragma once

#include "features/purchase/supplier_ledger/domain/supplier_ledger.h"

#include <QCoroTask>
#include <QtGlobal>

#include <optional>

namespace zantiro {

class SupplierLedgerRepository {
public:
    virtual ~SupplierLedgerRepository() = default;
    virtual QCoro::Task<SupplierLedger> getSupplierLedger(
        qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter)
        = 0;
};

} // namespace zantiro
