/*
 * Keeps a button floating in the bottom corner of its parent, above the sibling views and, when
 * given, above a bar. No layout is involved: an event filter on the host, the button, the bar and
 * the other children calls place() when geometry may have changed, and raise() when the stacking
 * may have. The helper is a child of the button, so it disappears with it.
 */
#include "common/widgets/floating_button.h"

#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/app_theme.h"

#include <QChildEvent>
#include <QEvent>
#include <QWidget>

namespace zantiro {

// The button needs a parent first. A second call returns the existing helper and ignores its
// `above`.
FloatingButton* FloatingButton::install(QWidget* button, QWidget* above)
{
    if (!button || !button->parentWidget())
        return nullptr;
    if (auto* existing = button->findChild<FloatingButton*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new FloatingButton(button, above);
}

FloatingButton::FloatingButton(QWidget* button, QWidget* above)
    : QObject(button)
    , m_button(button)
    , m_host(button->parentWidget())
    , m_above(above)
{
    m_host->installEventFilter(this);
    m_button->installEventFilter(this);
    for (QObject* child : m_host->children())
        keepAboveChild(child);
    if (m_above) {
        m_above->installEventFilter(this);
        // It floats over the list's end, above the bar: Tab reaches it before the bar's controls.
        tabInPlace(m_above, { m_button });
    }
    place();
}

// Uses the same size rule as place(), plus a margin on both sides: a height of 56 with a margin of
// 16 gives 88.
int FloatingButton::room(const QWidget* button)
{
    const QSize hint = button->sizeHint().expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
    return hint.height() + 2 * AppTheme::sizes().fabMargin;
}

void FloatingButton::place()
{
    // A button moved to another parent is no longer positioned.
    if (!m_host || m_button->parentWidget() != m_host)
        return;
    const int margin = AppTheme::sizes().fabMargin;
    m_button->resize(
        m_button->sizeHint().expandedTo(m_button->minimumSize()).boundedTo(m_button->maximumSize()));
    int bottom = m_host->height();
    // A hidden bar leaves the full height. With a host 600 high, a bar at 540, a margin of 16 and
    // a button of 56, the button's top is 540 - 16 - 56 = 468.
    if (m_above && m_above->isVisibleTo(m_host) && m_host->isAncestorOf(m_above))
        bottom = qMin(bottom, m_above->mapTo(m_host, QPoint(0, 0)).y());
    const int x = m_host->isRightToLeft() ? margin : m_host->width() - m_button->width() - margin;
    m_button->move(x, bottom - margin - m_button->height());
    m_button->raise();
}

// A view added later, or raised later (a stack's page shown), must not cover the button.
void FloatingButton::keepAboveChild(QObject* child)
{
    // A child just added may still be under construction, so only its QObject side is used here.
    if (!child || child == m_button || !child->isWidgetType())
        return;
    if (child != m_above)
        child->installEventFilter(this);
    m_button->raise();
}

bool FloatingButton::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_host) {
        if (type == QEvent::Resize || type == QEvent::LayoutDirectionChange)
            place();
        else if (type == QEvent::ChildAdded)
            keepAboveChild(static_cast<QChildEvent*>(event)->child());
    } else if (watched == m_button) {
        // Move, Resize and ZOrderChange are left out on purpose: place() causes them on the
        // button, and reacting would loop.
        if (type == QEvent::Show || type == QEvent::Polish || type == QEvent::FontChange
            || type == QEvent::StyleChange || type == QEvent::LayoutDirectionChange)
            place();
    } else if (watched == m_above) {
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize)
            place();
    } else if (type == QEvent::ZOrderChange) {
        m_button->raise(); // a sibling raised (a stack's page shown) must not cover it
    }
    return false;
}

} // namespace zantiro
