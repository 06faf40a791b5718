/*
 * Reads records back from the repository and tells whether they hold what a write sent. Each
 * function returns the stored record on a match and nullopt otherwise. Prospects are compared
 * field by field, requirements and activities through the JSON their models write, and the three
 * activity checks share one search that differs only in its condition. Nothing here catches
 * exceptions, so one thrown by a read reaches the caller that awaits the task.
 */
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"

#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QJsonObject>

#include <QList>

#include <functional>
#include <utility>

namespace zantiro {

namespace {

// Absent and blank text both become empty, so a field sent as spaces matches one stored as
// missing.
QString prospectText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// Only the calendar day is kept, so a stored time of 00:00 matches a sent 15:30 on the same date.
std::optional<QDate> dayOf(const std::optional<QDateTime>& moment)
{
    return moment ? std::optional(moment->date()) : std::nullopt;
}

// The members a write sends, as the server would read them back.
QJsonObject sentActivity(const RealEstateProspectActivity& activity, bool withKind)
{
    QJsonObject json = RealEstateProspectActivityModel::toJson(activity);
    // The type and status are taken out of both sides of a comparison, so a difference in them
    // alone does not count as a mismatch.
    if (!withKind) {
        json.remove(QStringLiteral("type"));
        json.remove(QStringLiteral("status"));
    }
    return json;
}

// The repository and the condition are taken by value because the coroutine outlives the call that
// starts it. The first match in the order of the returned list wins.
QCoro::Task<std::optional<RealEstateProspectActivity>> activityWhere(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId,
    std::function<bool(const RealEstateProspectActivity&)> wanted)
{
    QCoro::Task<QList<RealEstateProspectActivity>> reading = repository->getProspectActivities(prospectId);
    const QList<RealEstateProspectActivity> stored = co_await reading;
    for (const RealEstateProspectActivity& activity : stored)
        if (wanted(activity))
            co_return activity;
    co_return std::nullopt;
}

} // namespace

// Status, the active flag and the id take no part in the comparison; prospectInStatus and
// prospectArchived check the first two.
bool holdsSentProspect(const RealEstateProspect& stored, const RealEstateProspect& sent)
{
    return stored.fullName.trimmed() == sent.fullName.trimmed()
        && prospectText(stored.phone) == prospectText(sent.phone)
        && prospectText(stored.email) == prospectText(sent.email)
        && prospectText(stored.source) == prospectText(sent.source)
        && stored.interestedProjectId == sent.interestedProjectId
        && prospectText(stored.assignedTo) == prospectText(sent.assignedTo)
        && dayOf(stored.nextFollowUpDate) == dayOf(sent.nextFollowUpDate)
        && prospectText(stored.notes) == prospectText(sent.notes);
}

QCoro::Task<std::optional<RealEstateProspect>> prospectStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateProspect sent)
{
    // With an id, only that record is read and compared. Without one, the whole list is searched
    // for the first record that has an id and the same fields.
    if (sent.id) {
        QCoro::Task<RealEstateProspect> reading = repository->getProspectById(*sent.id);
        RealEstateProspect stored = co_await reading;
        co_return holdsSentProspect(stored, sent) ? std::optional(std::move(stored)) : std::nullopt;
    }
    QCoro::Task<QList<RealEstateProspect>> reading = repository->getProspects();
    const QList<RealEstateProspect> prospects = co_await reading;
    for (const RealEstateProspect& stored : prospects)
        if (stored.id && holdsSentProspect(stored, sent))
            co_return stored;
    co_return std::nullopt;
}

QCoro::Task<std::optional<RealEstateProspect>> prospectInStatus(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, QString status)
{
    QCoro::Task<RealEstateProspect> reading = repository->getProspectById(prospectId);
    RealEstateProspect stored = co_await reading;
    if (stored.status != status)
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<std::optional<RealEstateProspect>> prospectArchived(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId)
{
    QCoro::Task<RealEstateProspect> reading = repository->getProspectById(prospectId);
    RealEstateProspect stored = co_await reading;
    // Archived means that the active flag is off.
    if (stored.active)
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<std::optional<RealEstateProspectRequirement>> requirementAsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, RealEstateProspectRequirement sent)
{
    QCoro::Task<std::optional<RealEstateProspectRequirement>> reading
        = repository->getProspectRequirement(prospectId);
    const std::optional<RealEstateProspectRequirement> stored = co_await reading;
    // Comparing the JSON of both sides limits the check to what the model writes, so any other
    // difference between the two objects is ignored.
    if (!stored
        || RealEstateProspectRequirementModel::toJson(*stored)
            != RealEstateProspectRequirementModel::toJson(sent))
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<std::optional<RealEstateProspectActivity>> activityAdded(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, RealEstateProspectActivity sent,
    QSet<qint64> known)
{
    const QJsonObject written = sentActivity(sent, true);
    return activityWhere(std::move(repository), prospectId,
        [written, known = std::move(known)](const RealEstateProspectActivity& stored) {
            // The ids in known rule out look-alikes from before: with 4 and 5 known, an identical
            // activity 5 is skipped and an identical 6 is returned.
            return stored.id && !known.contains(*stored.id) && sentActivity(stored, true) == written;
        });
}

QCoro::Task<std::optional<RealEstateProspectActivity>> activityAsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId,
    RealEstateProspectActivity sent)
{
    const QJsonObject written = sentActivity(sent, false);
    return activityWhere(
        std::move(repository), prospectId, [written, activityId](const RealEstateProspectActivity& stored) {
            // The stored id is optional, and an absent one never equals activityId.
            return stored.id == activityId && sentActivity(stored, false) == written;
        });
}

QCoro::Task<std::optional<RealEstateProspectActivity>> activityInStatus(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId, QString status)
{
    return activityWhere(
        std::move(repository), prospectId, [activityId, status](const RealEstateProspectActivity& stored) {
            // Looks at the id and status alone, so other edits to the activity do not affect the
            // answer.
            return stored.id == activityId && stored.status == status;
        });
}

} // namespace zantiro
