#pragma once

#include "features/real_estate/presentation/floor_plan/floor_plan_model.h"

#include <QCoroTask>
#include <QWidget>

namespace zantiro {

class EntityHeader;
class ProviderContainer;

// The drawing of one floor: every unit a rectangle in its status colour, moved by its body and
// resized by the handle at its bottom-right corner. The canvas keeps 16:9 inside its room.
class FloorPlanCanvas final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHandle = 16;

    FloorPlanCanvas(FloorPlanModel& model, QWidget* parent = nullptr);

    // The 16:9 frame in this widget's coordinates.
    QRectF frame() const;
    // A unit's rectangle and its handle, in this widget's coordinates.
    QRectF tileRect(int index) const;
    QRectF handleRect(int index) const;

    QSize sizeHint() const override { return { 960, 540 }; }

signals:
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Grab { none, move, resize };

    FloorPlanModel& m_model;
    Grab m_grab = Grab::none;
    int m_grabbed = -1;
    QPointF m_last;
};

// Places the units of one block and floor on a schematic plan and saves the moved ones, one
// request at a time. Closed by its back arrow without a result; unsaved moves are dropped.
class RealEstateFloorPlanEditorPage final : public QWidget {
    Q_OBJECT

public:
    RealEstateFloorPlanEditorPage(ProviderContainer& container, QString blockLabel, QString floorLabel,
        QList<RealEstateUnitListItem> units, QWidget* parent = nullptr);

    FloorPlanModel& model() { return m_model; }
    FloorPlanCanvas* canvas() const { return m_canvas; }
    EntityHeader* header() const { return m_header; }
    bool isSaving() const { return m_saving; }
    // "Enregistrement...", "Enregistré" or "Enregistrer (n)".
    QString saveLabel() const;

    QCoro::Task<> saveAll();

private:
    void showHeader();

    ProviderContainer& m_container;
    QString m_blockLabel;
    QString m_floorLabel;
    FloorPlanModel m_model;
    EntityHeader* m_header = nullptr;
    FloorPlanCanvas* m_canvas = nullptr;
    bool m_saving = false;
};

} // namespace zantiro
