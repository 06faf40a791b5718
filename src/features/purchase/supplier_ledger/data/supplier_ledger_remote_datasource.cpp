/*
 * Posts the filter to one supplier's ledger address and parses the JSON object that comes back.
 */
#include "features/purchase/supplier_ledger/data/supplier_ledger_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/purchase/data/purchase_endpoints.h"

namespace zantiro {

// Only a reference is stored, so the client must outlive this object.
SupplierLedgerRemoteDatasource::SupplierLedgerRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<SupplierLedgerModel> SupplierLedgerRemoteDatasource::getSupplierLedger(
    qint64 supplierId, std::optional<SupplierLedgerFilterRequest> filter)
{
    const QJsonObject body = supplierLedgerFilterJson(filter.value_or(SupplierLedgerFilterRequest {}));
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        PurchaseEndpoints::suppliersUrl() + QStringLiteral("/%1/ledger").arg(supplierId), RequestData(body));
    const QJsonObject answer = co_await pending;
    // Parsed inside the coroutine, so a JsonTypeError surfaces where the caller awaits the task,
    // just as a failed request does.
    co_return SupplierLedgerModel::fromJson(answer);
}

} // namespace zantiro
