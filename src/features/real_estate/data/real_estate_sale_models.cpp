/*
 * Converts sale records between the server's JSON and domain structs, both ways except for payment
 * schedules, which are only read. Reading goes member by member through the rejson helpers, and
 * the helper chosen decides whether a missing value becomes an empty optional, a fallback or a
 * refusal. Writing builds a request body and not a mirror of the record, so reading a written body
 * back does not restore everything. Contracts delegate their units to the unit reference model in
 * both directions. Nothing is kept between calls, and the clock is the only input besides the
 * record itself.
 */
#include "features/real_estate/data/real_estate_sale_models.h"

#include "features/real_estate/data/real_estate_json.h"

#include <QJsonArray>

namespace zantiro {

// Members are read top to bottom and the first one refused ends the reading, so with both unitId
// and expirationDate bad the error names unitId. A throw leaves the caller no half-filled record.
RealEstateReservation RealEstateReservationModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    RealEstateReservation r;
    r.id = id(json, QStringLiteral("id"));
    r.unitId = requiredInteger(json, QStringLiteral("unitId"));
    r.unitLabel = optionalText(json, QStringLiteral("unitLabel"));
    r.unitType = optionalText(json, QStringLiteral("unitType"));
    r.projectId = id(json, QStringLiteral("projectId"));
    r.projectName = optionalText(json, QStringLiteral("projectName"));
    r.prospectId = id(json, QStringLiteral("prospectId"));
    r.prospectName = optionalText(json, QStringLiteral("prospectName"));
    r.clientId = id(json, QStringLiteral("clientId"));
    r.clientLabel = optionalText(json, QStringLiteral("clientLabel"));
    r.clientName = optionalText(json, QStringLiteral("clientName"));
    r.clientPhone = optionalText(json, QStringLiteral("clientPhone"));
    r.depositAmount = decimal(json, QStringLiteral("depositAmount"));
    r.depositPaymentMode = optionalText(json, QStringLiteral("depositPaymentMode"));
    r.depositReference = optionalText(json, QStringLiteral("depositReference"));
    r.depositBank = optionalText(json, QStringLiteral("depositBank"));
    r.depositDueDate = date(json, QStringLiteral("depositDueDate"));
    r.reservationDate = date(json, QStringLiteral("reservationDate"));
    // The one date here with a clock to fall back on. Once filled in it cannot be told from an
    // answered date, and toJson writes it back like any other.
    r.expirationDate = strictDateOrNow(json, QStringLiteral("expirationDate"), clock);
    r.status = text(json, QStringLiteral("status"), QStringLiteral("ACTIVE"));
    r.notes = optionalText(json, QStringLiteral("notes"));
    return r;
}

QJsonObject RealEstateReservationModel::toJson(const RealEstateReservation& r)
{
    using rejson::writtenDate;
    using rejson::writtenValue;
    // Optional members go through writtenValue, as QJsonValue has no conversion from an optional.
    // Plain numbers are put in directly.
    QJsonObject json {
        { QStringLiteral("unitId"), r.unitId },
        { QStringLiteral("prospectId"), writtenValue(r.prospectId) },
        { QStringLiteral("clientId"), writtenValue(r.clientId) },
        { QStringLiteral("clientName"), writtenValue(r.clientName) },
        { QStringLiteral("clientPhone"), writtenValue(r.clientPhone) },
        { QStringLiteral("depositAmount"), r.depositAmount },
        { QStringLiteral("depositPaymentMode"), writtenValue(r.depositPaymentMode) },
        { QStringLiteral("depositReference"), writtenValue(r.depositReference) },
        { QStringLiteral("depositBank"), writtenValue(r.depositBank) },
        { QStringLiteral("depositDueDate"), writtenDate(r.depositDueDate) },
        { QStringLiteral("reservationDate"), writtenDate(r.reservationDate) },
        { QStringLiteral("expirationDate"), writtenDate(r.expirationDate) },
        { QStringLiteral("notes"), writtenValue(r.notes) },
    };
    // A reservation not yet stored has no id, and the key is then left out altogether rather than
    // written as null.
    if (r.id)
        json.insert(QStringLiteral("id"), *r.id);
    return json;
}

RealEstateContractUnitRef RealEstateContractUnitRefModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // {"unitId": 7} gives a price of 0, while {"unitId": 7, "agreedPrice": "150000"} throws. A
    // missing unitId has no such fallback, since a price without its unit means nothing.
    return RealEstateContractUnitRef {
        .unitId = requiredInteger(json, QStringLiteral("unitId")),
        .agreedPrice = strictNumber(json, QStringLiteral("agreedPrice")).value_or(0),
    };
}

QJsonObject RealEstateContractUnitRefModel::toJson(const RealEstateContractUnitRef& unit)
{
    // A price that was missing when read is 0 by now and is written as 0.
    return QJsonObject {
        { QStringLiteral("unitId"), unit.unitId },
        { QStringLiteral("agreedPrice"), unit.agreedPrice },
    };
}

RealEstateClientContract RealEstateClientContractModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    RealEstateClientContract c;
    c.id = id(json, QStringLiteral("id"));
    c.contractNumber = optionalText(json, QStringLiteral("contractNumber"));
    c.contractDate = strictDateOrNow(json, QStringLiteral("contractDate"), clock);
    c.clientId = requiredInteger(json, QStringLiteral("clientId"));
    c.projectId = requiredInteger(json, QStringLiteral("projectId"));
    c.discountAmount = decimal(json, QStringLiteral("discountAmount"));
    // The amounts are taken as answered and not checked against each other. Code that edits
    // downPayment must not expect remainingAmount to follow.
    c.totalAmount = decimal(json, QStringLiteral("totalAmount"));
    c.downPayment = decimal(json, QStringLiteral("downPayment"));
    c.remainingAmount = decimal(json, QStringLiteral("remainingAmount"));
    // Fallbacks become ordinary values: a contract read without paymentMode and sent back through
    // toJson states CASH. The same holds for currency and paymentFrequency, but not for status,
    // which is not written.
    c.paymentMode = text(json, QStringLiteral("paymentMode"), QStringLiteral("CASH"));
    c.status = text(json, QStringLiteral("status"), QStringLiteral("DRAFT"));
    // A unit that is refused throws through this call, so the contract is refused with it.
    c.units = readMemberItems(json, QStringLiteral("units"), RealEstateContractUnitRefModel::fromJson);
    // No clock is passed, so an unsigned contract does not gain a signature date, whereas a
    // missing contractDate above becomes now.
    c.signedDate = optionalStrictDate(json, QStringLiteral("signedDate"));
    c.salesAgent = optionalText(json, QStringLiteral("salesAgent"));
    c.currency = text(json, QStringLiteral("currency"), QStringLiteral("TND"));
    c.paymentFrequency = text(json, QStringLiteral("paymentFrequency"), QStringLiteral("MONTHLY"));
    c.notes = optionalText(json, QStringLiteral("notes"));
    // Optional, so that a rate not given stays distinct from a rate of 0.
    c.vatRate = optionalDecimal(json, QStringLiteral("vatRate"));
    c.totalAmountWithVat = optionalDecimal(json, QStringLiteral("totalAmountWithVat"));
    return c;
}

QJsonObject RealEstateClientContractModel::toJson(const RealEstateClientContract& c)
{
    using rejson::writtenValue;
    // Units keep their order. With no units the body still holds the key, with an empty array.
    QJsonArray units;
    for (const RealEstateContractUnitRef& unit : c.units)
        units.append(RealEstateContractUnitRefModel::toJson(unit));
    // vatRate is sent but totalAmountWithVat is not. After a local change of rate, the total in
    // the struct is the old one until the answer is read.
    QJsonObject json {
        { QStringLiteral("contractDate"), rejson::writtenDate(c.contractDate) },
        { QStringLiteral("clientId"), c.clientId },
        { QStringLiteral("projectId"), c.projectId },
        { QStringLiteral("discountAmount"), c.discountAmount },
        { QStringLiteral("downPayment"), c.downPayment },
        { QStringLiteral("paymentMode"), c.paymentMode },
        { QStringLiteral("units"), units },
        { QStringLiteral("salesAgent"), writtenValue(c.salesAgent) },
        { QStringLiteral("currency"), c.currency },
        { QStringLiteral("paymentFrequency"), c.paymentFrequency },
        { QStringLiteral("notes"), writtenValue(c.notes) },
        { QStringLiteral("vatRate"), writtenValue(c.vatRate) },
    };
    // For an update the id is then in the body as well as in the argument the repository passes
    // beside it.
    if (c.id)
        json.insert(QStringLiteral("id"), *c.id);
    return json;
}

RealEstateLeasingDetail RealEstateLeasingDetailModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    requiredInteger(json, QStringLiteral("contractId")); // not kept, still checked
    // Designated initialisers must follow the order in which the struct declares its fields, and
    // they are evaluated in that order. A new field goes in at its declared place, which also
    // settles which bad member is reported first. contractId is checked before them all.
    return RealEstateLeasingDetail {
        .id = id(json, QStringLiteral("id")),
        .leasingCompany = text(json, QStringLiteral("leasingCompany")),
        .fileNumber = optionalText(json, QStringLiteral("fileNumber")),
        .financedAmount = decimal(json, QStringLiteral("financedAmount")),
        .durationMonths = count(json, QStringLiteral("durationMonths")),
        .monthlyPayment = decimal(json, QStringLiteral("monthlyPayment")),
        .annualRate = optionalDecimal(json, QStringLiteral("annualRate")),
        .startDate = strictDateOrNow(json, QStringLiteral("startDate"), clock),
        .status = text(json, QStringLiteral("status"), QStringLiteral("ACTIVE")),
    };
}

QJsonObject RealEstateLeasingDetailModel::toJson(const RealEstateLeasingDetail& leasing)
{
    using rejson::writtenValue;
    // Unlike the reservation and contract bodies, this one carries the status, so a status changed
    // by the caller is sent.
    return QJsonObject {
        { QStringLiteral("leasingCompany"), leasing.leasingCompany },
        { QStringLiteral("fileNumber"), writtenValue(leasing.fileNumber) },
        { QStringLiteral("financedAmount"), leasing.financedAmount },
        { QStringLiteral("durationMonths"), leasing.durationMonths },
        { QStringLiteral("monthlyPayment"), leasing.monthlyPayment },
        { QStringLiteral("annualRate"), writtenValue(leasing.annualRate) },
        { QStringLiteral("startDate"), rejson::writtenDate(leasing.startDate) },
        { QStringLiteral("status"), leasing.status },
    };
}

RealEstatePaymentSchedule RealEstatePaymentScheduleModel::fromJson(
    const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    optionalText(json, QStringLiteral("attachmentReference")); // not kept, still checked
    // The clock serves dueDate alone. late and remainingAmount are taken as answered, so an
    // instalment whose missing due date became now is not judged late or on time from that date.
    // paidDate gets no such fallback, or an unpaid instalment would seem paid today.
    return RealEstatePaymentSchedule {
        .id = id(json, QStringLiteral("id")),
        .contractId = requiredInteger(json, QStringLiteral("contractId")),
        .installmentNumber = count(json, QStringLiteral("installmentNumber")),
        .dueDate = strictDateOrNow(json, QStringLiteral("dueDate"), clock),
        .plannedAmount = decimal(json, QStringLiteral("plannedAmount")),
        .plannedMode = optionalText(json, QStringLiteral("plannedMode")),
        .status = text(json, QStringLiteral("status"), QStringLiteral("PLANNED")),
        .paidAmount = decimal(json, QStringLiteral("paidAmount")),
        .remainingAmount = decimal(json, QStringLiteral("remainingAmount")),
        .paidDate = date(json, QStringLiteral("paidDate")),
        .paymentReference = optionalText(json, QStringLiteral("paymentReference")),
        .paymentBank = optionalText(json, QStringLiteral("paymentBank")),
        .late = flag(json, QStringLiteral("late")),
    };
}

} // namespace zantiro
