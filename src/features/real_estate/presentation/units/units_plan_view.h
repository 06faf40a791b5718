#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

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

// One floor drawn: every unit at its stored place on a 16:9 canvas when all of them have one, else
// a blueprint of two rows about a stairway. The zoom scales the drawing about its centre inside
// the room it takes. Drawn left to right in every language, as the floor-plan editor places them.
// A click, or Enter and Space on the unit the arrows reach, taps a unit.
class UnitsFloorPicture final : public QWidget {
    Q_OBJECT

public:
    // card: the canvas takes the whole width (height 9/16 of it), the blueprint its own height;
    // fill: the drawing takes the space given, the canvas as large as 16:9 allows.
    enum class Fit { card, fill };
    static constexpr int kStairsBand = 36;

    UnitsFloorPicture(QList<RealEstateUnitListItem> units, Fit fit,
        std::function<void(const RealEstateUnitListItem&)> onTap, QWidget* parent = nullptr);

    const QList<RealEstateUnitListItem>& units() const { return m_units; }
    bool isCanvas() const { return m_canvas; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    std::optional<qint64> selectedId() const { return m_selected; }
    void setSelectedId(std::optional<qint64> id);
    // A unit's rectangle as drawn, the zoom included, in this widget's coordinates.
    QRectF unitRect(int index) const;
    // The blueprint's stairway band before the zoom; empty on the canvas.
    QRectF stairsRect() const;

    bool hasHeightForWidth() const override { return m_fit == Fit::card; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRectF frame() const;
    QRectF baseRect(int index) const;
    QTransform zoomTransform() const;
    int unitAt(QPointF point) const;

    QList<RealEstateUnitListItem> m_units;
    Fit m_fit;
    std::function<void(const RealEstateUnitListItem&)> m_onTap;
    bool m_canvas = false;
    double m_zoom = 1.0;
    std::optional<qint64> m_selected;
    int m_keyed = 0; // the unit the arrow keys reached
};

// The five status colours with their words, flowing on as many lines as needed.
QWidget* buildUnitsPlanLegend(QWidget* parent = nullptr);
// "Bloc A - 1er étage".
QString unitsPlanHeading(const QString& block, qint64 floor);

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
