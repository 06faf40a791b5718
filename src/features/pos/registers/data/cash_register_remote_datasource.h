#pragma once

#include "core/network/write_intent.h"

#include "features/pos/registers/data/cash_register_model.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class DioClient;

// The registers' administration on the server. An answer of another shape than the one asked for
// fails with an ApiError of status 500 and code "UNEXPECTED_FORMAT".
class CashRegisterRemoteDatasource {
public:
    explicit CashRegisterRemoteDatasource(DioClient& client);

    // In the answer's order; elements that are not objects are skipped.
    QCoro::Task<QList<CashRegisterModel>> list();
    // Active, in the given store.
    // Under the key of the user's intent.
    QCoro::Task<CashRegisterModel> create(QString code, QString name, qint64 storeId, IdempotencyKey key);
    // The switch and the pairing code under the key of the user's intent too.
    QCoro::Task<> activate(qint64 id, IdempotencyKey key);
    QCoro::Task<> deactivate(qint64 id, IdempotencyKey key);
    QCoro::Task<PairingCodeModel> generatePairingCode(qint64 id, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
