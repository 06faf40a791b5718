#pragma once

#include "features/real_estate/domain/real_estate_unit.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zantiro {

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

} // namespace zantiro
