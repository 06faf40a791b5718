#pragma once

#include "features/purchase/supplier_payment/domain/supplier_balance.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The supplier-payment routes. Each throws the client's ApiError, or the JsonTypeError of a
// malformed answer.
class SupplierPaymentRemoteDatasource {
public:
    explicit SupplierPaymentRemoteDatasource(DioClient& client);

    QCoro::Task<SupplierBalance> getSupplierBalance(qint64 supplierId);

private:
    DioClient& m_client;
};

} // namespace zantiro
