#pragma once

#include "core/network/write_once.h"
#include "features/b2b_portal/domain/order_repository.h"

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace zantiro::b2b {

// What one press of "Passer la commande" sends.
struct Placement {
    QString supplierTenantId;
    QList<OrderLineInput> lines;
    QString note;
    std::optional<QString> requestedDeliveryDate;

    // The same order asked again gives the same bytes.
    QByteArray signature() const;
    // Everything the placement asks for, written one way for an order sent and an order read back:
    // the supplier, the lines, the note and the wished date (null when none).
    QJsonObject toJson() const;
    // What a stored order of that supplier holds, as a placement.
    static Placement of(const QString& supplierTenantId, const OrderDetail& order);
};

// The order being placed whose outcome is not known yet, kept for the session: pressed again, from
// this cart page or one opened anew, it goes first under its key, whatever the cart holds now (the
// key is bound to the order it first went with); only once it is settled is another order placed.
class PlacementIntents {
public:
    struct Pending {
        QByteArray sent;
        Placement placement; // as it was first sent
        WriteIntent intent;
        // The supplier's orders before the first attempt: a new one among them after a lost answer
        // is this order. None when they could not be read.
        std::optional<QSet<QString>> before;
    };

    // The order left unconfirmed, whatever is asked now; else the intent of this order, new when
    // another order was asked before.
    Pending& intentFor(const Placement& placement);
    // The order whose outcome is unknown, as it was sent: what a cart page opened anew shows.
    std::optional<Placement> unconfirmed() const;
    // The order went through or was refused: the next press is another order.
    void forget() { m_pending.reset(); }
    // What became of an order whose cart page had gone when it was settled, for the next cart page
    // to say; taken once shown.
    void keepUntold(QString words) { m_untold = std::move(words); }
    std::optional<QString> takeUntold() { return std::exchange(m_untold, std::nullopt); }

private:
    std::optional<Pending> m_pending;
    std::optional<QString> m_untold;
};

// Places the order once: under the intent's key, a lost answer settled by the supplier's orders
// read back (an order that was not there before, holding everything sent). A refusal of a first
// attempt as a conflict (a product out of stock) is a refusal. Asked with another cart while an
// order is unconfirmed, that order is settled in its place (`earlier`): stored, the page asks
// before a second order.
QCoro::Task<WriteResult<OrderCreated>> placeOnce(std::shared_ptr<OrderRepository> repository,
    std::shared_ptr<PlacementIntents> intents, Placement placement);

} // namespace zantiro::b2b
