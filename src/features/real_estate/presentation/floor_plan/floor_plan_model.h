#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QSizeF>

#include <cstdint>

namespace zantiro {

// One unit on the plan, in percent of the canvas.
struct FloorPlanUnit {
    RealEstateUnitListItem unit;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // The place differs from what the server holds.
    bool modified = false;
    // Bumped on every move or resize: a save clears `modified` only when nothing moved meanwhile.
    std::uint64_t revision = 0;
};

// The place of one unit as a save sends it.
struct FloorPlanPlacement {
    int index = -1;
    std::uint64_t revision = 0;
    double x = 0, y = 0, width = 0, height = 0;
};

// Where the units of one floor stand, how drags and resizes move them, and what is left to save.
// Without widgets: the editor page draws it.
class FloorPlanModel {
public:
    static constexpr double kMinWidth = 6;
    static constexpr double kMinHeight = 8;

    // A unit without all four stored fields gets its slot of a five-column grid by its index.
    explicit FloorPlanModel(const QList<RealEstateUnitListItem>& units);

    const QList<FloorPlanUnit>& units() const { return m_units; }
    int modifiedCount() const;

    void setCanvasSize(QSizeF size) { m_canvas = size; }
    QSizeF canvasSize() const { return m_canvas; }

    // Pixel deltas on the canvas; ignored until the canvas has a width.
    void drag(int index, QPointF delta);
    void resize(int index, QPointF delta);

    // The place to send for that unit now.
    FloorPlanPlacement placementOf(int index) const;
    // The server took that place: the unit is saved unless it moved since.
    void markSaved(const FloorPlanPlacement& placement);

    // clamp(value, low, high), leaving the value as it is when low passes high.
    static double clampOpen(double value, double low, double high);

private:
    QList<FloorPlanUnit> m_units;
    QSizeF m_canvas;
};

} // namespace zantiro
