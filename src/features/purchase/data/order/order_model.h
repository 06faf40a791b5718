#pragma once

#include "features/purchase/public/order.h"

#include <QDateTime>
#include <QJsonObject>

namespace zantiro {

// The wire form of a purchase order. A JsonTypeError names the first member of the wrong type.
struct OrderModel : Order {
    // The supplier id flat, else the nested supplier's, else 0; both must be integers.
    static OrderModel fromJson(const QJsonObject& json);
    // Exactly "orderDate", "supplierId" and "orderDetails": the number, total and status are the
    // server's, the id travels in the path. A bare date is sent at midnight; no date at all is
    // sent as `now`.
    QJsonObject toJson(const QDateTime& now) const;

    static OrderModel fromEntity(const Order& order) { return OrderModel { order }; }
    Order toEntity() const { return *this; }

    // The date as the server takes it.
    static QString normalisedDate(const QString& held, const QDateTime& now);
};

} // namespace zantiro
