#pragma once

#include <QColor>
#include <QLabel>

namespace zantiro {

// A rounded pill: the label in bold small text in `color` on a 12 % tint of it.
class StatusBadge : public QLabel {
    Q_OBJECT

public:
    StatusBadge(const QString& label, const QColor& color, QWidget* parent = nullptr);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

} // namespace zantiro
