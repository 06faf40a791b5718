#pragma once

#include "features/purchase/supplier_ledger/data/supplier_ledger_models.h"

#include <QCoroTask>

#include <optional>

namespace zantiro {

class DioClient;

// POST "/api/suppliers/{id}/ledger". Failures reach the caller: the client's ApiError, or the
// JsonTypeError of an answer whose identifiers or lines are of another kind.
class SupplierLedgerRemoteDatasource {
public:
    explicit SupplierLedgerRemoteDatasource(DioClient& client);

    // Without a filter the body is {"includeCanceled": false}.
    QCoro::Task<SupplierLedgerModel> getSupplierLedger(
        qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter);

private:
    DioClient& m_client;
};

} // namespace zantiro
