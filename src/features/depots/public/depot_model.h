#pragma once

#include "features/depots/public/depot.h"

#include <QJsonObject>
#include <QString>

namespace zantiro {

// A warehouse as the warehouse answers and the sale and receipt documents carry it.
struct DepotModel {
    qint64 id = 0;
    QString code;
    QString name;
    bool active = false;
    bool central = false;

    // Absent or null members take the empty text or false; a member of another type fails.
    static DepotModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // The central flag is not carried.
    Depot toEntity() const;
    // The record does not know the central flag: the model says true, as documents built this
    // way have always sent it.
    static DepotModel fromEntity(const Depot& depot);

    bool operator==(const DepotModel&) const = default;
};

} // namespace zantiro
