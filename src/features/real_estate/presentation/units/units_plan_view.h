#pragma once

#include "features/real_estate/domain/real_estate_unit.h"
#include "features/real_estate/presentation/units/units_floor_picture.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace zantiro {

class ElidedLabel;

// The plan of the browser's filtered units: the blocks card, then the plan card with the floor
// chips, the zoom, the heading with "Éditer le plan", the focused floor's drawing between the
// previous and next block, and the legend. The blocks card stands left of the plan from 900 px,
// above it below. The page keeps the focused block and floor and the zoom: each change is handed
// to it, and a rebuilt view starts from them.
class UnitsPlanView final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSideBySideFrom = 900;
    static constexpr int kBlocksWidth = 220;

    struct Place {
        std::optional<QString> block;
        std::optional<qint64> floor;
    };
    struct Hooks {
        std::function<void(Place)> placed;
        std::function<void(double)> zoomed;
        std::function<void(const RealEstateUnitListItem&)> selected;
        // The focused block's label, its floor and that floor's units.
        std::function<void(QString, qint64, QList<RealEstateUnitListItem>)> editPlan;
        std::function<void(QString, qint64, QList<RealEstateUnitListItem>)> fullScreen;
    };

    UnitsPlanView(QList<RealEstateUnitListItem> units, Place place, double zoom,
        std::optional<qint64> selectedId, Hooks hooks, QWidget* parent = nullptr);

    // Empty without units.
    QString focusedBlock() const { return m_block; }
    qint64 focusedFloor() const { return m_floor; }
    const QList<RealEstateUnitListItem>& floorUnits() const { return m_floorUnits; }
    double zoom() const { return m_zoom; }
    bool blocksBeside() const { return m_beside; }
    // Null without units.
    UnitsFloorPicture* picture() const { return m_picture; }
    void setSelectedId(std::optional<qint64> id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void derive();
    void build(const QString& focusAfter = {});
    void arrange(bool beside);
    void choose(Place place, const QString& focusAfter);
    void stepBlock(int direction);
    void setZoom(double zoom);
    QWidget* buildBlocksCard();
    QWidget* buildPlanCard();

    QList<RealEstateUnitListItem> m_units;
    Place m_place;
    double m_zoom;
    std::optional<qint64> m_selected;
    Hooks m_hooks;

    QStringList m_blocks;
    QString m_block;
    QList<qint64> m_floors;
    qint64 m_floor = 0;
    QList<RealEstateUnitListItem> m_floorUnits;

    bool m_beside = false;
    QBoxLayout* m_row = nullptr;
    QWidget* m_blocksCard = nullptr;
    QWidget* m_planCard = nullptr;
    UnitsFloorPicture* m_picture = nullptr;
    QToolButton* m_zoomText = nullptr;
};

// The floor's drawing alone, unzoomed, over the whole page, with the legend; the cross closes it.
// A unit tapped there is selected in the browser.
class UnitsPlanFullScreenPage final : public QWidget {
    Q_OBJECT

public:
    UnitsPlanFullScreenPage(const QString& block, qint64 floor, QList<RealEstateUnitListItem> units,
        std::optional<qint64> selectedId, std::function<void(const RealEstateUnitListItem&)> onSelect,
        QWidget* parent = nullptr);

    QString title() const;
    UnitsFloorPicture* picture() const { return m_picture; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void leave();

    ElidedLabel* m_title = nullptr;
    UnitsFloorPicture* m_picture = nullptr;
};

} // namespace zantiro
