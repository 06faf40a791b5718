/*
 * Declares a fixed-size progress widget whose look is set by colour, diameter and stroke width,
 * and whose motion follows its visibility.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zantiro {

// An indeterminate spinning arc; it runs only while shown.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT

public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setDiameter(int diameter);
    void setStrokeWidth(int width);
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_animation;
    QColor m_color;
    int m_diameter = 36;
    int m_strokeWidth = 4;
    // Position within the current loop, from 0 to 1; written by the animation and read when
    // painting.
    qreal m_phase = 0;
};

} // namespace zantiro
