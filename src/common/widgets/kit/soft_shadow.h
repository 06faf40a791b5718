#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>

namespace zantiro {

// A soft shadow under a rounded box (a card), drawn from one blurred image shared by every box of
// the same corner, blur and colour, then the box itself painted as it is. A drop-shadow effect
// renders the box into an image and blurs it again at every paint: on a page of cards that was
// most of its first frame.
class SoftShadow final : public QGraphicsEffect {
    Q_OBJECT

public:
    SoftShadow(qreal cornerRadius, qreal blurRadius, QPointF offset, QColor color, QObject* parent = nullptr);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_corner;
    qreal m_blur;
    QPointF m_offset;
    QColor m_color;
};

} // namespace zantiro
