#pragma once

#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class RealEstateRepository;

// The stored unit holds what the form sent: its type, place, number, surfaces, price (to the
// millime), orientation, rooms and parent apartment; what the server keeps of its own (status,
// position, sale date) is not compared.
bool holdsSentUnit(const RealEstateUnit& stored, const RealEstateUnit& sent);

// Whether the server holds the unit as sent after a save whose answer was lost: the unit itself
// when it has an id, else one of its project's.
QCoro::Task<bool> unitStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, std::optional<qint64> unitId, RealEstateUnit sent);
// After a new unit's creation whose answer was lost: the id of the project's unit that holds what
// was sent; none when there is none.
QCoro::Task<std::optional<qint64>> unitFoundAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateUnit sent);

// After a key handover whose answer was lost: the unit as the server holds it once delivered;
// none while it is not.
QCoro::Task<std::optional<RealEstateUnit>> unitDelivered(
    std::shared_ptr<RealEstateRepository> repository, qint64 unitId);

// After a reservation's confirmation or cancellation whose answer was lost: the reservation as the
// server holds it once in `status`; none while it is not.
QCoro::Task<std::optional<RealEstateReservation>> reservationIn(
    std::shared_ptr<RealEstateRepository> repository, qint64 reservationId, QString status);

} // namespace zantiro
