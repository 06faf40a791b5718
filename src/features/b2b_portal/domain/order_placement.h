#pragma once

#include "core/network/write_once.h"
#include "features/b2b_portal/data/order_repository.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro::b2b {

// What one press of "Passer la commande" sends.
struct Placement {
    QString supplierTenantId;
    QList<OrderLineInput> lines;
    QString note;
    std::optional<QString> requestedDeliveryDate;

    // The same order asked again gives the same bytes.
    QByteArray signature() const;
};

// The order being placed whose outcome is not known yet, kept for the session: pressed again, from
// this cart page or one opened anew, the same order goes under the same key.
class PlacementIntents {
public:
    struct Pending {
        QByteArray sent;
        WriteIntent intent;
        // The supplier's orders before the first attempt: a new one among them after a lost answer
        // is this order. None when they could not be read.
        std::optional<QSet<QString>> before;
    };

    // The pending intent of this order, or a new one in its place.
    Pending& intentFor(const Placement& placement);
    // The order went through or was refused: the next press is another order.
    void forget() { m_pending.reset(); }

private:
    std::optional<Pending> m_pending;
};

// Places the order once: under the intent's key, a lost answer settled by the supplier's orders
// read back (an order that was not there before, holding the lines and note sent). A refusal of a
// first attempt as a conflict (a product out of stock) is a refusal.
QCoro::Task<WriteResult<OrderCreated>> placeOnce(std::shared_ptr<OrderRepository> repository,
    std::shared_ptr<PlacementIntents> intents, Placement placement);

} // namespace zantiro::b2b
