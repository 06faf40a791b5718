#pragma once

#include "core/network/write_intent.h"
#include "features/pos/public/pos_line.h"
#include "features/pos/public/pos_line_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The server cart's lines, through the client's JSON operations (their ApiError values). An answer
// that is not a stored line throws JsonTypeError.
class CartItemRemoteDatasource {
public:
    explicit CartItemRemoteDatasource(DioClient& client);

    // Both under the key of the cashier's change, kept while its outcome is unknown.
    QCoro::Task<PosLineModel> addItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    // A line without id throws std::invalid_argument ("updateItem exige un id") before anything is sent.
    QCoro::Task<PosLineModel> updateItem(PosLine line, qint64 shoppingCartId, IdempotencyKey key);
    QCoro::Task<> deleteItem(qint64 id);
    QCoro::Task<> emptyShoppingCart(qint64 shoppingCartId);

private:
    DioClient& m_client;
};

} // namespace zantiro
