#pragma once

#include "core/network/write_once.h"
#include "features/purchase/public/order.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class GetOrderUseCase;

// The purchase orders' writes that create or confirm, each under the user's intent, with what the
// server holds read back when an answer is lost.
namespace order_writes {

// The stored order is a draft holding what was sent and nothing more, both written by the model
// (its date, supplier and lines in order; a new line's id and place are the server's).
bool holds(const Order& stored, const Order& sent);
// A new order. Read back: the newest orders, the one holding what was sent.
QCoro::Task<WriteResult<Order>> create(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, Order order);
// Whether two saves send the same body.
bool sameBody(const Order& a, const Order& b);
// A draft's save. Read back: the order by its id holding what was sent and nothing more.
QCoro::Task<WriteResult<Order>> update(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, qint64 id, Order order);
// Where an order's creation, its save and its confirmation wait in the user's unconfirmed writes
// while their outcome is unknown (the list and the order's page share the confirmation's; a new
// order's page opened again finds the creation).
inline QString createTarget() { return QStringLiteral("purchase/orders/create"); }
inline QString updateTarget(qint64 id) { return QStringLiteral("purchase/orders/%1/update").arg(id); }
inline QString confirmTarget(qint64 id) { return QStringLiteral("purchase/orders/%1/confirm").arg(id); }
// Read back: the order by its id, confirmed.
QCoro::Task<WriteResult<Order>> confirm(
    std::shared_ptr<GetOrderUseCase> useCase, WriteIntent intent, qint64 id);

} // namespace order_writes

} // namespace zantiro
