#pragma once

#include <QColor>
#include <QLabel>

namespace zantiro {

// A rounded pill: the label in bold small text in `color` on a 12 % tint of it, bordered with it at
// 50 % when asked.
class StatusBadge : public QLabel {
    Q_OBJECT

public:
    enum class Edge { none, bordered };

    StatusBadge(const QString& label, const QColor& color, QWidget* parent = nullptr, Edge edge = Edge::none);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

} // namespace zantiro
