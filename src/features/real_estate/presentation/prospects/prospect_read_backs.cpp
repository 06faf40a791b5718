#include "features/real_estate/presentation/prospects/prospect_read_backs.h"

#include "features/real_estate/public/real_estate_repository.h"

#include <QList>

#include <utility>

namespace zantiro {

namespace {

QString prospectText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

std::optional<QDate> dayOf(const std::optional<QDateTime>& moment)
{
    return moment ? std::optional(moment->date()) : std::nullopt;
}

} // namespace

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

QCoro::Task<bool> prospectStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateProspect sent)
{
    if (sent.id) {
        QCoro::Task<RealEstateProspect> reading = repository->getProspectById(*sent.id);
        const RealEstateProspect stored = co_await reading;
        co_return holdsSentProspect(stored, sent);
    }
    QCoro::Task<QList<RealEstateProspect>> reading = repository->getProspects();
    const QList<RealEstateProspect> prospects = co_await reading;
    for (const RealEstateProspect& stored : prospects)
        if (holdsSentProspect(stored, sent))
            co_return true;
    co_return false;
}

} // namespace zantiro
