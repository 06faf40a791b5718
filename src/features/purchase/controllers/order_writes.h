#pragma once

#include "core/network/write_once.h"
#include "features/purchase/public/order.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class GetOrderUseCase;

// The purchase orders' writes that create or confirm, each under the user's intent, with what the
// server holds read back when an answer is lost.
namespace order_writes {

// The stored draft holds what was sent: its supplier and its lines (article and quantity, in any
// order).
bool holds(const Order& stored, const Order& sent);
// A new order. Read back: the newest orders, the one holding what was sent.
QCoro::Task<WriteResult<Order>> create(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, Order order);
// Read back: the order by its id, confirmed.
QCoro::Task<WriteResult<Order>> confirm(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, qint64 id);

} // namespace order_writes

} // namespace zantiro
