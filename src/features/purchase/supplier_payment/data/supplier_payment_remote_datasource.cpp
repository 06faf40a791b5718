#include "features/purchase/supplier_payment/data/supplier_payment_remote_datasource.h"

#include "core/network/dio_client.h"
#include "features/purchase/data/purchase_endpoints.h"

namespace zantiro {

SupplierPaymentRemoteDatasource::SupplierPaymentRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<SupplierBalance> SupplierPaymentRemoteDatasource::getSupplierBalance(qint64 supplierId)
{
    const QString path = PurchaseEndpoints::supplierPaymentsUrl() + QStringLiteral("/suppliers/")
        + QString::number(supplierId) + QStringLiteral("/balance");
    QCoro::Task<QJsonObject> pending = m_client.getJson<QJsonObject>(path);
    const QJsonObject answer = co_await pending;
    co_return SupplierBalance::fromJson(answer);
}

} // namespace zantiro
