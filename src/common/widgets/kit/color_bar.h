#pragma once

#include <QColor>
#include <QFrame>

namespace zantiro {

// A bar or a dot filled with one colour the code chose (a step's connector, a status's mark, a
// sheet's drag handle), painted without a style sheet of its own: a list of rows makes hundreds.
class ColorBar : public QFrame {
    Q_OBJECT
    // Read by tests and assistive tools: the colour it shows.
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit ColorBar(const QColor& color, int radius = 0, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    int m_radius;
};

} // namespace zantiro
