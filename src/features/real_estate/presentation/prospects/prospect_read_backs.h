#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class RealEstateRepository;

// The stored prospect holds what the form sent: name, phone, e-mail, source, project, adviser,
// next follow-up day and notes; what the server keeps of its own (status, dates, authors) is not
// compared.
bool holdsSentProspect(const RealEstateProspect& stored, const RealEstateProspect& sent);

// The prospect the server holds as sent after a save whose answer was lost: the prospect itself
// when it has an id, else one of the active prospects; none when it holds none.
QCoro::Task<std::optional<RealEstateProspect>> prospectStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateProspect sent);

// What the pipeline's writes read back when their answer was lost: the prospect as the server
// holds it once it moved to `status`, once archived; none while it is not.
QCoro::Task<std::optional<RealEstateProspect>> prospectInStatus(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, QString status);
QCoro::Task<std::optional<RealEstateProspect>> prospectArchived(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId);

// The requirement the server holds, when it is the one sent (what the server adds, its id and the
// project's name, is not compared).
QCoro::Task<std::optional<RealEstateProspectRequirement>> requirementAsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, RealEstateProspectRequirement sent);

// An activity of the prospect the sheet did not hold (`known`) that holds what was sent.
QCoro::Task<std::optional<RealEstateProspectActivity>> activityAdded(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, RealEstateProspectActivity sent,
    QSet<qint64> known);
// The activity, when its subject, description and days are the ones sent.
QCoro::Task<std::optional<RealEstateProspectActivity>> activityAsSent(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId,
    RealEstateProspectActivity sent);
// The activity, once in `status` (COMPLETED, CANCELED).
QCoro::Task<std::optional<RealEstateProspectActivity>> activityInStatus(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId, QString status);

} // namespace zantiro
