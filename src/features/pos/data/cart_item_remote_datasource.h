#pragma once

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

    QCoro::Task<PosLineModel> addItem(PosLine line, qint64 shoppingCartId);
    // A line without id throws std::invalid_argument ("updateItem exige un id") before anything is sent.
    QCoro::Task<PosLineModel> updateItem(PosLine line, qint64 shoppingCartId);
    QCoro::Task<> deleteItem(qint64 id);
    QCoro::Task<> emptyShoppingCart(qint64 shoppingCartId);

private:
    DioClient& m_client;
};

} // namespace zantiro
