/*
 * Keeps a floor's units as rectangles in percent of the canvas and tracks which are still to be
 * saved. Drags and resizes arrive in pixels and are converted with the canvas size, so
 * setCanvasSize() must come first. An edit marks its unit modified and raises its revision;
 * placementOf() copies that revision, and markSaved() clears the mark only if it still matches.
 */
#include "features/real_estate/presentation/floor_plan/floor_plan_model.h"

#include <QPointF>

#include <algorithm>

namespace zantiro {

FloorPlanModel::FloorPlanModel(const QList<RealEstateUnitListItem>& units)
{
    m_units.reserve(units.size());
    for (int i = 0; i < units.size(); ++i) {
        const RealEstateUnitListItem& unit = units.at(i);
        FloorPlanUnit placed { .unit = unit };
        if (unit.positionX && unit.positionY && unit.positionWidth && unit.positionHeight) {
            placed.x = *unit.positionX;
            placed.y = *unit.positionY;
            placed.width = *unit.positionWidth;
            placed.height = *unit.positionHeight;
        } else {
            // Index 7 is column 2 of row 1: x = 2 * 19 + 4 = 42, y = 1 * 30 + 6 = 36. Marked
            // modified because no complete place is stored for it.
            placed.x = (i % 5) * 19 + 4;
            placed.y = (i / 5) * 30 + 6;
            placed.width = 16;
            placed.height = 22;
            placed.modified = true;
        }
        m_units.append(std::move(placed));
    }
}

int FloorPlanModel::modifiedCount() const
{
    return int(std::ranges::count_if(m_units, [](const FloorPlanUnit& u) { return u.modified; }));
}

double FloorPlanModel::clampOpen(double current, double wanted, double low, double high)
{
    // std::clamp is undefined when low passes high, which happens here: at x = 97 only 3 percent
    // is left for a minimum width of 6.
    if (low > high)
        return current;
    return std::clamp(wanted, low, high);
}

void FloorPlanModel::drag(int index, QPointF delta)
{
    if (index < 0 || index >= m_units.size() || m_canvas.width() <= 0 || m_canvas.height() <= 0)
        return;
    FloorPlanUnit& u = m_units[index];
    // 80 pixels on a canvas 800 wide are 10 percent. The upper bound keeps the right edge on the
    // canvas.
    u.x = clampOpen(u.x, u.x + delta.x() / m_canvas.width() * 100, 0, 100 - u.width);
    u.y = clampOpen(u.y, u.y + delta.y() / m_canvas.height() * 100, 0, 100 - u.height);
    u.modified = true;
    ++u.revision;
}

void FloorPlanModel::resize(int index, QPointF delta)
{
    if (index < 0 || index >= m_units.size() || m_canvas.width() <= 0 || m_canvas.height() <= 0)
        return;
    FloorPlanUnit& u = m_units[index];
    u.width = clampOpen(u.width, u.width + delta.x() / m_canvas.width() * 100, kMinWidth, 100 - u.x);
    u.height = clampOpen(u.height, u.height + delta.y() / m_canvas.height() * 100, kMinHeight, 100 - u.y);
    u.modified = true;
    ++u.revision;
}

FloorPlanPlacement FloorPlanModel::placementOf(int index) const
{
    const FloorPlanUnit& u = m_units.at(index);
    return { index, u.revision, u.x, u.y, u.width, u.height };
}

void FloorPlanModel::markSaved(const FloorPlanPlacement& placement)
{
    if (placement.index < 0 || placement.index >= m_units.size())
        return;
    FloorPlanUnit& u = m_units[placement.index];
    if (u.revision == placement.revision)
        u.modified = false;
}

} // namespace zantiro
