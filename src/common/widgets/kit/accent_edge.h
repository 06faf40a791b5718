#pragma once

#include <QColor>
#include <QWidget>

namespace zantiro {

// How an accent edge is drawn.
struct AccentLook {
    int width = 2; // the edge's, in pixels
    double fill = 0; // the colour's tint inside the edge (0..1), 0 for none
    int radius = -1; // the corners', -1 for a panel's (AppSizes::panelRadius)
};

// An area's edge in a colour the code chose (the accent a page passed, a category's colour the
// server sends, an event's colour), a light tint of it inside when asked: painted over the area's
// own look and under its content, following its size. The area keeps its role and sets no style
// sheet of its own, which would polish it and each of its children again.
class AccentEdge final : public QWidget {
    Q_OBJECT
    // Read by tests: the colour the edge is drawn in.
    Q_PROPERTY(QColor color READ color)

public:
    // Edges `area` in `color`; an invalid colour takes the edge off. Set again at any time.
    static void set(QWidget* area, const QColor& color, const AccentLook& look = {});
    // The area's edge, or none.
    static AccentEdge* of(const QWidget* area);

    QColor color() const { return m_color; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit AccentEdge(QWidget* area);

    QColor m_color;
    AccentLook m_look;
};

} // namespace zantiro
