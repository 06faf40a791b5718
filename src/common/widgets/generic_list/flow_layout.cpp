/*
 * Wraps layout items onto lines and centres each one vertically in its line. One routine,
 * arrange(), both measures and places: heightForWidth() runs it without moving anything, and
 * setGeometry() runs it again to apply the result, so the height promised and the height used
 * follow the same rules. Items that report themselves empty, such as hidden widgets, take no room.
 * The layout owns its items, not the widgets inside them.
 */
#include "common/widgets/generic_list/flow_layout.h"

#include <QWidget>

namespace zantiro {

FlowLayout::FlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
    , m_lineGap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::setAlignedToEnd(bool end)
{
    m_alignedToEnd = end;
    invalidate();
}

void FlowLayout::setLineSpacing(int gap)
{
    m_lineGap = gap;
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Lays the items out line by line inside rect; returns the height used.
int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rightToLeft = parentWidget() && parentWidget()->isRightToLeft();
    QList<QLayoutItem*> line;
    int lineWidth = 0;
    int y = area.y();
    int lineHeight = 0;
    // Places the gathered line. It reads lineHeight to centre the items, so lineHeight may be
    // reset only afterwards.
    const auto flush = [&] {
        // The free space goes before the items (end alignment) or after them; mirrored right to left.
        int x = m_alignedToEnd ? area.width() - lineWidth : 0;
        for (QLayoutItem* item : line) {
            const QSize hint = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
            // QRect::right() is x + width - 1, hence the + 1 to reach the true edge.
            const int left = rightToLeft ? area.right() + 1 - x - hint.width() : area.x() + x;
            if (apply)
                item->setGeometry(QRect(QPoint(left, y + (lineHeight - hint.height()) / 2), hint));
            x += hint.width() + m_gap;
        }
        line.clear();
        lineWidth = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const int w = qMin(item->sizeHint().width(), area.width());
        // With a gap of 8 and 120 to fill, items of 50 and 60 share a line (118) and a following
        // 40 wraps, since 118 + 8 + 40 is 166. The first item of a line is taken whatever its
        // width.
        if (!line.isEmpty() && lineWidth + m_gap + w > area.width()) {
            flush();
            y += lineHeight + m_lineGap;
            lineHeight = 0;
        }
        lineWidth += (line.isEmpty() ? 0 : m_gap) + w;
        lineHeight = qMax(lineHeight, item->sizeHint().height());
        line.append(item);
    }
    // The last line is laid out once its height is known.
    flush();
    const QMargins m = contentsMargins();
    // y started below the top margin, so only the bottom one is added.
    return y + lineHeight - rect.y() + m.bottom();
}

void FlowLayout::replaceWidgets(const QList<QWidget*>& previous, const QList<QWidget*>& widgets)
{
    // A widget present in both lists survives. Deletion waits for the event loop, so a control can
    // be replaced from its own signal handler.
    for (QWidget* widget : previous) {
        if (widget && !widgets.contains(widget))
            widget->deleteLater();
    }
    // Drops only the layout items; the widgets stay alive.
    while (QLayoutItem* item = takeAt(0))
        delete item;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        widget->setParent(parentWidget());
        addWidget(widget);
        // Changing parent hides a widget, so it is shown again.
        widget->show();
    }
}

} // namespace zantiro
