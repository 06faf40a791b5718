#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zantiro {

// The units browser's grid: one card a unit, as many in a row as 260 px fit. A tapped card is
// selected; its buttons go to the page's dispatcher.
struct UnitsGridHooks {
    std::function<void(const RealEstateUnitListItem&)> tapped;
    std::function<void(const QString&, const RealEstateUnitListItem&)> action;
};
QWidget* buildUnitsGrid(const QList<RealEstateUnitListItem>& units, std::optional<qint64> selectedId,
    std::optional<qint64> busyUnitId, const UnitsGridHooks& hooks);

} // namespace zantiro
