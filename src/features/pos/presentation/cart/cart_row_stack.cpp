#include "features/pos/presentation/cart/cart_row_stack.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>

namespace zantiro {

CartRowStack::CartRowStack(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Growing for a new row paints only what it adds, not every row again.
    setAttribute(Qt::WA_StaticContents);
}

void CartRowStack::setRows(const QList<QWidget*>& rows)
{
    // Rows put above the first one standing, the others left as they were: what is drawn moves
    // down by their height, the screen's pixels with it, so only the new rows are painted.
    qsizetype added = 0;
    if (!m_rows.isEmpty() && m_rows.first())
        added = rows.indexOf(m_rows.first().data());
    int shift = 0;
    if (added > 0) {
        const int width = this->width();
        for (qsizetype i = 0; i < added; ++i) {
            if (m_rows.contains(rows[i])) {
                shift = 0;
                break;
            }
            rows[i]->ensurePolished();
            shift += heightOf(rows[i], width) + m_spacing;
        }
    }
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QWidget* row : rows) {
        Q_ASSERT(row->parentWidget() == this);
        m_rows.append(row);
    }
    if (shift > 0 && isVisible()) {
        // Makes room first (scrolling moves the rows and the pixels inside the stack only).
        const int needed = m_height + shift;
        if (height() < needed)
            setMinimumHeight(needed);
        scroll(0, shift);
    }
    place();
}

void CartRowStack::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    place();
}

QSize CartRowStack::sizeHint() const { return { 0, m_height }; }

QSize CartRowStack::minimumSizeHint() const { return { 0, m_height }; }

int CartRowStack::heightOf(QWidget* row, int width) const
{
    // A row's own layout keeps its answer for a width until its content changes.
    const int asked = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    return std::max({ asked, row->minimumSizeHint().height(), row->minimumHeight() });
}

void CartRowStack::place()
{
    const int width = this->width();
    int y = 0;
    bool first = true;
    for (const QPointer<QWidget>& row : std::as_const(m_rows)) {
        if (!row)
            continue;
        if (!first)
            y += m_spacing;
        first = false;
        // Polished first, so that its style sheet's fonts count in its height.
        row->ensurePolished();
        const QRect target(0, y, width, heightOf(row, width));
        if (row->geometry() != target)
            row->setGeometry(target);
        if (row->isHidden())
            row->show();
        y += target.height();
    }
    if (y != m_height) {
        m_height = y;
        setMinimumHeight(y);
        updateGeometry();
    }
}

bool CartRowStack::event(QEvent* event)
{
    // A row's size hint changed (Qt tells the parent of a widget without a layout so).
    if (event->type() == QEvent::LayoutRequest)
        place();
    return QWidget::event(event);
}

void CartRowStack::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        place();
}

} // namespace zantiro
