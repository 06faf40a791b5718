#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace zantiro {

class ProviderContainer;

// The contract a handover summarises: the SIGNED or COMPLETED one holding the unit with the
// highest id (none counts as 0).
std::optional<RealEstateClientContract> deliveryContract(
    const QList<RealEstateClientContract>& contracts, qint64 unitId);

// The key handover of a sold unit: reads the unit, its project and the project's contracts
// (silently, keeping what was read), asks the day (from its sale day, else 1 January 2000, never
// after today, up to today), asks a confirmation closed by its buttons only, then delivers it
// through the unit list, which reloads itself. On success "Unité livrée avec succès." and
// onDelivered; a 409 shows the server's words with onDelivered as "Actualiser". True only when the
// server holds the delivery. The delivery goes under the unit's key in the user's unconfirmed
// writes while its outcome is unknown: the next handover of the unit, whatever day is chosen,
// settles that one first under its key and says the day it was delivered; a lost answer is
// settled by reading the unit back.
QCoro::Task<bool> deliverUnitFlow(QWidget* context, ProviderContainer& container,
    std::function<void()> onDelivered, qint64 unitId, QString unitLabel);

} // namespace zantiro
