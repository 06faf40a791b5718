#pragma once

#include "features/real_estate/domain/real_estate_prospect.h"
#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace zantiro {

class ProviderContainer;

// Reserves one unit (it must have an id) against a deposit: the form, then the creation through the
// reservation list, which reloads itself. Gives the reservation the server made, or nothing when
// the form was cancelled or the server refused it (the reason is shown over `context`). A 409 offers
// onConflictRefresh as "Actualiser" when given. An initial prospect is fixed and no prospect list is
// read.
QCoro::Task<std::optional<RealEstateReservation>> openUnitReservationDialog(QWidget* context,
    ProviderContainer& container, RealEstateUnit unit,
    std::optional<RealEstateProspect> initialProspect = std::nullopt,
    std::function<void()> onConflictRefresh = {});

} // namespace zantiro
