#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace zantiro {

class RealEstateRepository;

// The stored prospect holds what the form sent: name, phone, e-mail, source, project, adviser,
// next follow-up day and notes; what the server keeps of its own (status, dates, authors) is not
// compared.
bool holdsSentProspect(const RealEstateProspect& stored, const RealEstateProspect& sent);

// Whether the server holds the prospect as sent after a save whose answer was lost: the prospect
// itself when it has an id, else one of the active prospects.
QCoro::Task<bool> prospectStoredAsSent(
    std::shared_ptr<RealEstateRepository> repository, RealEstateProspect sent);

} // namespace zantiro
