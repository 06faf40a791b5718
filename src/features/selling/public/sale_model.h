#pragma once

#include "features/clients/public/client_model.h"
#include "features/depots/public/depot_model.h"
#include "features/selling/public/sale.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace zantiro {

class Clock;

// A sales document as the server sends and receives it. Reading is lenient about amounts and
// enumeration texts and strict about ids, flags and texts: a member of another kind fails the
// whole read with JsonTypeError naming the key. Writing sends every key.
struct SaleModel : SaleHeader, SaleContent {
    std::optional<ClientModel> client;
    std::optional<DepotModel> warehouse;
    std::vector<SaleModel> relatedReturns;

    // A document without "saleDate" is dated now by the clock; an unreadable date fails.
    static SaleModel fromJson(const QJsonObject& json, const Clock& clock);
    QJsonObject toJson() const;
    SalePtr toEntity() const;
    // Without lines, returns, active flag, user name, cart and payments.
    SalePtr toEntitySummary() const;
    // Related returns are carried reduced: their header, client and warehouse only.
    static SaleModel fromEntity(const Sale& sale);
};

// "2024-03-01T10:15:00.000": the wall-clock time without a zone, with milliseconds, and the
// microseconds as three more digits when there are any.
QString wallTimeText(const ApiTime::WallTime& time);

} // namespace zantiro
