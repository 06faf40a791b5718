/*
 * Draws a rounded coloured stroke, with an optional tint inside it, from a child widget as large
 * as the area it edges. The area keeps no pointer to that child: set() and of() look it up by
 * object name among the direct children, so the name given in the constructor must be the one
 * searched for. set() makes the child on first use, then recolours or hides it, and an event
 * filter on the area keeps the two the same size.
 */
#include "common/widgets/kit/accent_edge.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

#include <QEvent>
#include <QPainter>

namespace zantiro {

namespace {

constexpr const char* kAccentEdgeName = "accent_edge";

AccentEdge* accentEdgeOf(const QWidget* area)
{
    return area->findChild<AccentEdge*>(QLatin1StringView(kAccentEdgeName), Qt::FindDirectChildrenOnly);
}

} // namespace

AccentEdge::AccentEdge(QWidget* area)
    : QWidget(area)
{
    setObjectName(QLatin1StringView(kAccentEdgeName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area->rect());
    // Under the area's content: a child paints over the ones below it.
    lower();
    area->installEventFilter(this);
}

void AccentEdge::set(QWidget* area, const QColor& color, const AccentLook& look)
{
    AccentEdge* edge = accentEdgeOf(area);
    if (!color.isValid()) {
        if (edge)
            edge->hide();
        return;
    }
    if (!edge)
        edge = new AccentEdge(area);
    // Compared before the fields are overwritten, so setting the same edge again asks for no
    // repaint. A new edge still holds an invalid colour, which differs from the valid one passed
    // here.
    const bool same = edge->m_color == color && edge->m_look.width == look.width
        && edge->m_look.fill == look.fill && edge->m_look.radius == look.radius;
    edge->m_color = color;
    edge->m_look = look;
    edge->show();
    if (!same)
        edge->update();
}

AccentEdge* AccentEdge::of(const QWidget* area)
{
    AccentEdge* edge = accentEdgeOf(area);
    // isHidden() rather than isVisible(): an edge in an area not yet on screen still counts as
    // set, while one hidden by an invalid colour does not.
    return edge && !edge->isHidden() ? edge : nullptr;
}

bool AccentEdge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void AccentEdge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_look.radius < 0 ? AppTheme::sizes().panelRadius : m_look.radius;
    if (m_look.fill > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::tint(m_color, m_look.fill));
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    // The stroke inside the area, its middle half a width in.
    const qreal half = m_look.width / 2.0;
    // A pen is centred on its path. With width 2, half is 1: the path lies 1 pixel in and the
    // stroke covers pixels 0 to 2, where on the bare rectangle its outer half would be clipped.
    // Taking half off the radius as well keeps the outer curve at the full radius.
    painter.setPen(QPen(m_color, m_look.width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius - half, radius - half);
}

} // namespace zantiro
