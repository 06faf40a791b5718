#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zantiro {

// The units browser's filter bar: the search, project, block and floor (of the chosen project),
// type and status, the advanced bounds with their count, the reset and the refresh. The search and
// the refresh are the page's, lent to each bar so a typed search outlives the rebuilds.
struct UnitsFilterBarParams {
    QLineEdit* search = nullptr;
    QToolButton* refresh = nullptr;
    QList<QPair<QString, QVariant>> projects; // name, id
    QList<RealEstateUnitListItem> projectUnits; // the chosen project's, for the block and floor choices
    std::optional<qint64> projectId;
    std::optional<QString> block;
    std::optional<qint64> floor;
    std::optional<QString> unitType;
    std::optional<QString> status;
    int boundsCount = 0;
    QObject* wheelGuard = nullptr; // filters every drop-down's wheel
};
struct UnitsFilterBarHooks {
    std::function<void(std::optional<qint64>)> project;
    std::function<void(std::optional<QString>)> block;
    std::function<void(std::optional<qint64>)> floor;
    std::function<void(std::optional<QString>)> unitType;
    std::function<void(std::optional<QString>)> status;
    std::function<void()> advanced;
    std::function<void()> reset;
};
QWidget* buildUnitsFilterBar(const UnitsFilterBarParams& params, const UnitsFilterBarHooks& hooks);

} // namespace zantiro
