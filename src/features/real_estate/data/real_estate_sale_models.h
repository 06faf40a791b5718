#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QJsonObject>

namespace zantiro {

class Clock;

// The JSON of the sale records. Reading throws JsonTypeError naming the member that refuses the
// record; a refused item refuses the list that holds it. A date the server leaves out where the
// record needs one (expiry, contract date, start, due date) is the clock's now.
class RealEstateReservationModel {
public:
    RealEstateReservationModel() = delete;
    // A reservation always names its unit ("unitId").
    static RealEstateReservation fromJson(const QJsonObject& json, const Clock& clock);
    // The request body: no labels, no project, no prospect name and no status (the server's).
    static QJsonObject toJson(const RealEstateReservation& reservation);
};

class RealEstateContractUnitRefModel {
public:
    RealEstateContractUnitRefModel() = delete;
    // "agreedPrice" must be a number (0 when missing): a price in text is refused.
    static RealEstateContractUnitRef fromJson(const QJsonObject& json);
    static QJsonObject toJson(const RealEstateContractUnitRef& unit);
};

class RealEstateClientContractModel {
public:
    RealEstateClientContractModel() = delete;
    // A contract always names its client and project.
    static RealEstateClientContract fromJson(const QJsonObject& json, const Clock& clock);
    // The request body: no number, totals, status nor signature date (the server's).
    static QJsonObject toJson(const RealEstateClientContract& contract);
};

class RealEstateLeasingDetailModel {
public:
    RealEstateLeasingDetailModel() = delete;
    // The answer always names its contract ("contractId").
    static RealEstateLeasingDetail fromJson(const QJsonObject& json, const Clock& clock);
    // No id and no contract: the contract is in the request's path.
    static QJsonObject toJson(const RealEstateLeasingDetail& leasing);
};

class RealEstatePaymentScheduleModel {
public:
    RealEstatePaymentScheduleModel() = delete;
    // An instalment always names its contract. Payments are sent by a request of their own.
    static RealEstatePaymentSchedule fromJson(const QJsonObject& json, const Clock& clock);
};

} // namespace zantiro
