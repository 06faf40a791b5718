#pragma once

#include "core/theme/theme_roles.h"

#include <QColor>
#include <QLabel>

namespace zantiro {

// A rounded pill: the label in bold small text in its colour on a 12 % tint of it, bordered with
// it at 50 % when asked.
class StatusBadge : public QLabel {
    Q_OBJECT

public:
    enum class Edge { none, bordered };

    // In a tone of the theme; setTone follows a status that changes.
    StatusBadge(const QString& label, Tone tone, QWidget* parent = nullptr, Edge edge = Edge::none);
    // In a colour the page chose for a status the tones do not name.
    StatusBadge(const QString& label, const QColor& color, QWidget* parent = nullptr, Edge edge = Edge::none);
    QColor color() const { return m_color; }
    void setTone(Tone tone);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zantiro
