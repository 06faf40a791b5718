#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace zantiro {

// The units browser's key figures over the shown rows: the total, one tile per status (a tap
// filters on it, the active one bordered), the sales rate and the portfolio's value.
QWidget* buildUnitsKpiRow(const QList<RealEstateUnitListItem>& units,
    const std::optional<QString>& activeStatus, std::function<void(std::optional<QString>)> filterOn);

} // namespace zantiro
