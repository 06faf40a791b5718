#pragma once

#include "features/real_estate/domain/real_estate_sale.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include <functional>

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
// server accepted the delivery.
QCoro::Task<bool> deliverUnitFlow(QWidget* context, ProviderContainer& container,
    std::function<void()> onDelivered, qint64 unitId, QString unitLabel);

} // namespace zantiro
