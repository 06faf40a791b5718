#pragma once

#include <QColor>
#include <QLabel>

namespace zantiro::real_estate_ui {

// A status on a pill of its colour, the colour the page picks for the status (a delivered unit's
// violet, which no tone names): in white on the colour, or in the colour on a tint of it. Painted:
// no style sheet per row.
class FilledChip : public QLabel {
    Q_OBJECT

public:
    FilledChip(const QString& text, const QColor& color, QWidget* parent = nullptr);
    // In the colour on the colour at `tint` opacity (0..1).
    FilledChip(const QString& text, const QColor& color, double tint, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    // The corners' radius, at most half the height: a disc when as wide as high (an avatar).
    void setRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_fill = 1;
    qreal m_radius = 10;
};

} // namespace zantiro::real_estate_ui
