/*
 * Turns the server's JSON into prospect, requirement, activity and status-history records, and
 * writes the bodies that go back. The readers take the members in source order through the rejson
 * helpers, and a helper that throws ends the record there, so no half-filled record comes out. The
 * writers are not mirror images of the readers: they leave out members such as createdAt and
 * createdBy. Days go out through rejson::writtenDate, while the two moments of an activity keep
 * their time of day through writtenDateTime. Nothing is kept between calls.
 */
#include "features/real_estate/data/real_estate_prospect_models.h"

#include "features/real_estate/data/real_estate_json.h"

namespace zantiro {

namespace {

// The full ISO-8601 text of a moment: "Z" for a UTC instant, no zone for local wall-clock time (a
// moment kept at another offset is sent as this computer's local time). Qt keeps milliseconds
// only, so the microseconds the server may write never appear.
QJsonValue writtenDateTime(const std::optional<QDateTime>& value)
{
    // Unset and set-but-invalid both become null. Without the second test, toString would turn an
    // invalid moment into an empty string, and that would be sent in place of null.
    if (!value || !value->isValid())
        return QJsonValue::Null;
    // 14:30 UTC on 2 May 2025 goes out as 2025-05-02T14:30:00.000Z; Qt adds the Z itself for a UTC
    // value.
    if (value->timeSpec() == Qt::UTC)
        return value->toString(Qt::ISODateWithMs);
    // A local time passes through unchanged; a moment at another offset is converted first. On a
    // computer at UTC+1, 14:30+02:00 becomes 13:30:00.000: the same instant, but the text no
    // longer tells the offset it was kept at.
    const QDateTime local = value->toLocalTime();
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

// The order of the reads decides which member an error names: when both id and status are refused,
// the error names id.
RealEstateProspect RealEstateProspectModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    RealEstateProspect p;
    p.id = id(json, QStringLiteral("id"));
    p.fullName = text(json, QStringLiteral("fullName"));
    p.phone = optionalText(json, QStringLiteral("phone"));
    p.email = optionalText(json, QStringLiteral("email"));
    p.source = optionalText(json, QStringLiteral("source"));
    p.interestedProjectId = id(json, QStringLiteral("interestedProjectId"));
    p.interestedProjectName = optionalText(json, QStringLiteral("interestedProjectName"));
    // NEW is the fallback handed to the reader for JSON that brings no status; fullName above is
    // read without one.
    p.status = text(json, QStringLiteral("status"), QStringLiteral("NEW"));
    p.assignedTo = optionalText(json, QStringLiteral("assignedTo"));
    p.nextFollowUpDate = date(json, QStringLiteral("nextFollowUpDate"));
    p.notes = optionalText(json, QStringLiteral("notes"));
    p.createdAt = date(json, QStringLiteral("createdAt"));
    p.createdBy = optionalText(json, QStringLiteral("createdBy"));
    p.updatedAt = date(json, QStringLiteral("updatedAt"));
    p.modifiedBy = optionalText(json, QStringLiteral("modifiedBy"));
    // The fallback is true, so JSON without the flag reads as a prospect that is not archived. The
    // body written by toJson is such JSON, which is why toPageJson adds the flag.
    p.active = flagOr(json, QStringLiteral("active"), true);
    // These three are a summary carried on the prospect itself. The full requirement is a record
    // of its own, read by RealEstateProspectRequirementModel, and changes to it do not travel in
    // the prospect's body.
    p.requirementPreferredProjectName = optionalText(json, QStringLiteral("requirementPreferredProjectName"));
    p.requirementPreferredUnitType = optionalText(json, QStringLiteral("requirementPreferredUnitType"));
    p.requirementBudgetMax = optionalDecimalIfReadable(json, QStringLiteral("requirementBudgetMax"));
    return p;
}

// fullName and status are plain values and go in as they are; the optional members go through
// writtenValue or writtenDate, which deal with the unset case.
QJsonObject RealEstateProspectModel::toJson(const RealEstateProspect& prospect)
{
    using rejson::writtenValue;
    QJsonObject json {
        { QStringLiteral("fullName"), prospect.fullName },
        { QStringLiteral("phone"), writtenValue(prospect.phone) },
        { QStringLiteral("email"), writtenValue(prospect.email) },
        { QStringLiteral("source"), writtenValue(prospect.source) },
        { QStringLiteral("interestedProjectId"), writtenValue(prospect.interestedProjectId) },
        { QStringLiteral("status"), prospect.status },
        { QStringLiteral("assignedTo"), writtenValue(prospect.assignedTo) },
        { QStringLiteral("nextFollowUpDate"), rejson::writtenDate(prospect.nextFollowUpDate) },
        { QStringLiteral("notes"), writtenValue(prospect.notes) },
    };
    // A prospect not yet created has no id, and its body then lacks the member altogether. The
    // test must stay before the dereference, since reading an empty optional is undefined.
    if (prospect.id)
        json.insert(QStringLiteral("id"), *prospect.id);
    return json;
}

// Builds on toJson, so a member added there reaches the page as well. The audit members and the
// requirement summary are still not in it, and a prospect read back from this JSON comes without
// them. The follow-up date comes back as a day, without its time.
QJsonObject RealEstateProspectModel::toPageJson(const RealEstateProspect& prospect)
{
    QJsonObject json = toJson(prospect);
    json.insert(QStringLiteral("active"), prospect.active);
    json.insert(
        QStringLiteral("interestedProjectName"), rejson::writtenValue(prospect.interestedProjectName));
    return json;
}

// The three checks run before the record is filled, so a bad prospectId is reported ahead of a bad
// member further down. Their results are dropped, as the record has no use for them, but removing
// the calls would let through answers that are now refused.
RealEstateProspectRequirement RealEstateProspectRequirementModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Not kept, still checked.
    requiredInteger(json, QStringLiteral("prospectId"));
    flag(json, QStringLiteral("desiredPurchaseDateInPast"));
    flag(json, QStringLiteral("prospectActive"));

    RealEstateProspectRequirement r;
    r.id = id(json, QStringLiteral("id"));
    r.preferredProjectId = id(json, QStringLiteral("preferredProjectId"));
    r.preferredProjectName = optionalText(json, QStringLiteral("preferredProjectName"));
    r.preferredUnitType = optionalText(json, QStringLiteral("preferredUnitType"));
    r.budgetMin = optionalDecimalIfReadable(json, QStringLiteral("budgetMin"));
    r.budgetMax = optionalDecimalIfReadable(json, QStringLiteral("budgetMax"));
    r.surfaceMin = optionalDecimalIfReadable(json, QStringLiteral("surfaceMin"));
    r.surfaceMax = optionalDecimalIfReadable(json, QStringLiteral("surfaceMax"));
    // Room and floor bounds go through the same reader as the ids. The bounds are taken one by
    // one: a minimum is not compared with its maximum here.
    r.roomsMin = id(json, QStringLiteral("roomsMin"));
    r.roomsMax = id(json, QStringLiteral("roomsMax"));
    r.floorMin = id(json, QStringLiteral("floorMin"));
    r.floorMax = id(json, QStringLiteral("floorMax"));
    r.preferredOrientation = optionalText(json, QStringLiteral("preferredOrientation"));
    r.wantsParking = flag(json, QStringLiteral("wantsParking"));
    r.wantsCellar = flag(json, QStringLiteral("wantsCellar"));
    r.financingMode = optionalText(json, QStringLiteral("financingMode"));
    r.availableDownPayment = optionalDecimalIfReadable(json, QStringLiteral("availableDownPayment"));
    r.desiredPurchaseDate = date(json, QStringLiteral("desiredPurchaseDate"));
    r.notes = optionalText(json, QStringLiteral("notes"));
    return r;
}

// The record's own id is not written because the requirement is addressed through its prospect:
// saveProspectRequirement puts the prospect's id in the path. A new member of the record has to be
// added both here and in fromJson, or it is lost on one of the two ways.
QJsonObject RealEstateProspectRequirementModel::toJson(const RealEstateProspectRequirement& r)
{
    using rejson::writtenValue;
    return QJsonObject {
        { QStringLiteral("preferredProjectId"), writtenValue(r.preferredProjectId) },
        { QStringLiteral("preferredUnitType"), writtenValue(r.preferredUnitType) },
        { QStringLiteral("budgetMin"), writtenValue(r.budgetMin) },
        { QStringLiteral("budgetMax"), writtenValue(r.budgetMax) },
        { QStringLiteral("surfaceMin"), writtenValue(r.surfaceMin) },
        { QStringLiteral("surfaceMax"), writtenValue(r.surfaceMax) },
        { QStringLiteral("roomsMin"), writtenValue(r.roomsMin) },
        { QStringLiteral("roomsMax"), writtenValue(r.roomsMax) },
        { QStringLiteral("floorMin"), writtenValue(r.floorMin) },
        { QStringLiteral("floorMax"), writtenValue(r.floorMax) },
        { QStringLiteral("preferredOrientation"), writtenValue(r.preferredOrientation) },
        { QStringLiteral("wantsParking"), r.wantsParking },
        { QStringLiteral("wantsCellar"), r.wantsCellar },
        { QStringLiteral("financingMode"), writtenValue(r.financingMode) },
        { QStringLiteral("availableDownPayment"), writtenValue(r.availableDownPayment) },
        { QStringLiteral("desiredPurchaseDate"), rejson::writtenDate(r.desiredPurchaseDate) },
        { QStringLiteral("notes"), writtenValue(r.notes) },
    };
}

// Like the requirement, the activity does not keep its prospect's id, so a caller that wants to
// change it later must remember which prospect it was fetched for.
RealEstateProspectActivity RealEstateProspectActivityModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Not kept, still checked.
    requiredInteger(json, QStringLiteral("prospectId"));

    RealEstateProspectActivity a;
    a.id = id(json, QStringLiteral("id"));
    // NOTE here and PLANNED below are the fallbacks handed to the reader when the JSON brings no
    // type or status.
    a.type = text(json, QStringLiteral("type"), QStringLiteral("NOTE"));
    a.subject = optionalText(json, QStringLiteral("subject"));
    a.description = optionalText(json, QStringLiteral("description"));
    a.occurredAt = date(json, QStringLiteral("occurredAt"));
    a.scheduledAt = date(json, QStringLiteral("scheduledAt"));
    a.status = text(json, QStringLiteral("status"), QStringLiteral("PLANNED"));
    a.createdBy = optionalText(json, QStringLiteral("createdBy"));
    a.createdAt = date(json, QStringLiteral("createdAt"));
    return a;
}

// The moments use writtenDateTime instead of writtenDate because the hour matters for an
// appointment. createdBy and createdAt are read but not sent, and the activity's id belongs in the
// URL of an update.
QJsonObject RealEstateProspectActivityModel::toJson(const RealEstateProspectActivity& activity)
{
    using rejson::writtenValue;
    return QJsonObject {
        { QStringLiteral("type"), activity.type },
        { QStringLiteral("subject"), writtenValue(activity.subject) },
        { QStringLiteral("description"), writtenValue(activity.description) },
        { QStringLiteral("occurredAt"), writtenDateTime(activity.occurredAt) },
        { QStringLiteral("scheduledAt"), writtenDateTime(activity.scheduledAt) },
        { QStringLiteral("status"), activity.status },
    };
}

// Read-only: there is no matching toJson, as entries are not sent from here.
RealEstateProspectStatusHistoryEntry RealEstateProspectStatusHistoryModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Designated initialisers must follow the order in which the struct declares its fields, and
    // the readers run in that same order. changedAt uses strictDate, where the other records use
    // date, so that an entry without a readable moment is refused.
    return RealEstateProspectStatusHistoryEntry {
        .id = id(json, QStringLiteral("id")),
        .previousStatus = optionalText(json, QStringLiteral("previousStatus")),
        .newStatus = text(json, QStringLiteral("newStatus")),
        .changedAt = strictDate(json, QStringLiteral("changedAt")),
        .changedBy = optionalText(json, QStringLiteral("changedBy")),
    };
}

} // namespace zantiro
