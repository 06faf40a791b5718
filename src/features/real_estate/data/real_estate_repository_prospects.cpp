/*
 * Carries the prospect calls to the datasource and reads the answers back into prospects, status
 * history, requirements, unit matches and activities. Writes build their body from the record
 * before the request is returned, and reads pass the pending answer to readList or readObject.
 * getProspectRequirement is the exception: it is a coroutine that awaits the answer itself,
 * because a 404 there is an ordinary result. No clock is used in these calls.
 */
#include "features/real_estate/data/real_estate_repository_impl.h"

#include "core/network/api_error.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/data/real_estate_remote_datasource.h"
#include "features/real_estate/data/real_estate_repository_reads.h"
#include "features/real_estate/data/real_estate_unit_models.h"

#include <utility>

namespace zantiro {

using rejson::readList;
using rejson::readObject;

// Prospects.

QCoro::Task<QList<RealEstateProspect>> RealEstateRepositoryImpl::getProspects(
    bool includeArchived, std::optional<qint64> projectId)
{
    // Both filters are left to the server; the list is not filtered again after reading.
    return readList(
        m_datasource->fetchProspects(includeArchived, projectId), &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::getProspectById(qint64 prospectId)
{
    return readObject(m_datasource->fetchProspectById(prospectId), &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::createProspect(
    RealEstateProspect prospect, IdempotencyKey key)
{
    // The key is moved on its last use, while the body is built from prospect, so neither argument
    // depends on the other being evaluated first.
    return readObject(m_datasource->createProspect(RealEstateProspectModel::toJson(prospect), std::move(key)),
        &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::updateProspect(
    qint64 prospectId, RealEstateProspect prospect, IdempotencyKey key)
{
    return readObject(
        m_datasource->updateProspect(prospectId, RealEstateProspectModel::toJson(prospect), std::move(key)),
        &RealEstateProspectModel::fromJson);
}

QCoro::Task<> RealEstateRepositoryImpl::deleteProspect(qint64 prospectId, IdempotencyKey key)
{
    // Nothing is read from a delete, so the datasource's task is passed straight through with its
    // failures.
    return m_datasource->deleteProspect(prospectId, std::move(key));
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::changeProspectStatus(
    qint64 prospectId, QString target, IdempotencyKey key)
{
    // The target status is not checked against known values here; the prospect returned shows the
    // state the server reports.
    return readObject(m_datasource->changeProspectStatus(prospectId, target, std::move(key)),
        &RealEstateProspectModel::fromJson);
}

QCoro::Task<RealEstateProspect> RealEstateRepositoryImpl::archiveProspect(
    qint64 prospectId, IdempotencyKey key)
{
    return readObject(
        m_datasource->archiveProspect(prospectId, std::move(key)), &RealEstateProspectModel::fromJson);
}

QCoro::Task<QList<RealEstateProspectStatusHistoryEntry>> RealEstateRepositoryImpl::getProspectStatusHistory(
    qint64 prospectId)
{
    return readList(m_datasource->fetchProspectStatusHistory(prospectId),
        &RealEstateProspectStatusHistoryModel::fromJson);
}

QCoro::Task<std::optional<RealEstateProspectRequirement>> RealEstateRepositoryImpl::getProspectRequirement(
    qint64 prospectId)
{
    // The datasource is used before the first suspension and no member is touched after it, so
    // resuming does not depend on the repository object.
    QCoro::Task<QJsonObject> request = m_datasource->fetchProspectRequirement(prospectId);
    QJsonObject json;
    try {
        // A failed request throws here, at the await, which is why the await stands inside the
        // try.
        json = co_await request;
    } catch (const ApiError& error) {
        // A 404 becomes an empty optional: no requirement for this prospect. A 500, for example,
        // fails the test and goes on to the rethrow.
        if (error.status() == 404)
            co_return std::nullopt;
        // A bare throw passes on the same exception object, keeping its type and status for the
        // caller.
        throw;
    }
    // Read outside the try, so an error while reading the record is never taken for a missing one.
    co_return RealEstateProspectRequirementModel::fromJson(json);
}

QCoro::Task<RealEstateProspectRequirement> RealEstateRepositoryImpl::saveProspectRequirement(
    qint64 prospectId, RealEstateProspectRequirement requirement, IdempotencyKey key)
{
    // Unlike the read, this has no special case for 404: a failed save stays a failure.
    return readObject(m_datasource->saveProspectRequirement(prospectId,
                          RealEstateProspectRequirementModel::toJson(requirement), std::move(key)),
        &RealEstateProspectRequirementModel::fromJson);
}

QCoro::Task<QList<RealEstateUnitMatch>> RealEstateRepositoryImpl::getMatchingUnits(qint64 prospectId)
{
    // Matches are chosen by the server; this side sends the prospect id and reads the list.
    return readList(m_datasource->fetchMatchingUnits(prospectId), &RealEstateUnitMatchModel::fromJson);
}

QCoro::Task<QList<RealEstateProspectActivity>> RealEstateRepositoryImpl::getProspectActivities(
    qint64 prospectId)
{
    return readList(
        m_datasource->fetchProspectActivities(prospectId), &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::createProspectActivity(
    qint64 prospectId, RealEstateProspectActivity activity, IdempotencyKey key)
{
    // The prospect comes from the parameter, not from the activity record, in contrast to budget
    // lines, whose project is taken from the record.
    return readObject(m_datasource->createProspectActivity(
                          prospectId, RealEstateProspectActivityModel::toJson(activity), std::move(key)),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::updateProspectActivity(
    qint64 prospectId, qint64 activityId, RealEstateProspectActivity activity, IdempotencyKey key)
{
    // With prospectId 4 and activityId 9 the datasource receives 4, then 9; the record affects the
    // body alone.
    return readObject(m_datasource->updateProspectActivity(prospectId, activityId,
                          RealEstateProspectActivityModel::toJson(activity), std::move(key)),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::completeProspectActivity(
    qint64 prospectId, qint64 activityId, IdempotencyKey key)
{
    // Sends ids and key without a record. The activity is read from the answer, so the caller sees
    // the completed state as the server holds it.
    return readObject(m_datasource->completeProspectActivity(prospectId, activityId, std::move(key)),
        &RealEstateProspectActivityModel::fromJson);
}

QCoro::Task<RealEstateProspectActivity> RealEstateRepositoryImpl::cancelProspectActivity(
    qint64 prospectId, qint64 activityId, IdempotencyKey key)
{
    return readObject(m_datasource->cancelProspectActivity(prospectId, activityId, std::move(key)),
        &RealEstateProspectActivityModel::fromJson);
}

} // namespace zantiro
