/*
 * Paints a rounded box whose border reflects the focus of an inner editor, an error flag and the
 * enabled state. An event filter on the editor keeps m_focused current, and each state change
 * requests a repaint in which paintEvent() reads everything anew.
 */
#include "common/widgets/field_frame.h"

#include "core/theme/app_theme.h"

#include <QEvent>
#include <QPainter>

#include <utility>

namespace zantiro {

FieldFrame::FieldFrame(Look look, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    // Room for the focused border, so the content does not move when it widens.
    setContentsMargins(2, 2, 2, 2);
}

// Focus is learned from events only, so call this before the editor takes the focus.
void FieldFrame::trackFocusOf(QWidget* editor)
{
    m_editor = editor;
    editor->installEventFilter(this);
}

void FieldFrame::setFill(const QColor& fill)
{
    m_look.fill = fill;
    update();
}

void FieldFrame::setError(bool error)
{
    m_error = error;
    update();
}

// An error hides the focus colour, but the border still widens with the focus.
QColor FieldFrame::borderColor() const
{
    if (m_error)
        return AppTheme::colors().error;
    return m_focused ? m_look.focusBorder : m_look.border;
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_focused = event->type() == QEvent::FocusIn;
        update();
    }
    // The filter only observes; returning true would keep the focus events from the editor.
    return false;
}

void FieldFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the box shrinks by half its width: in a 100 by 40
    // widget, a border of 2 draws a 98 by 38 box starting at (1, 1).
    const qreal half = borderWidth() / 2.0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // A field that cannot be changed looks it, whatever its own fill.
    painter.setPen(QPen(isEnabled() ? borderColor() : AppTheme::colors().divider, borderWidth()));
    painter.setBrush(isEnabled() ? m_look.fill : palette().color(QPalette::Disabled, QPalette::Base));
    painter.drawRoundedRect(box, m_look.radius, m_look.radius);
}

} // namespace zantiro
