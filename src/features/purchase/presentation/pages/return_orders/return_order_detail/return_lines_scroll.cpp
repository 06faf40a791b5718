/*
 * Lets a table scroll sideways inside a page that does the vertical scrolling. Its height is fixed
 * to the content's hint, plus the scroll bar when one is needed. Layout requests from the content
 * and its own resizes both call updateGeometry, so the surrounding layout asks for that height
 * again.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_lines_scroll.h"

#include <QEvent>
#include <QScrollBar>

namespace zantiro {

ReturnLinesScroll::ReturnLinesScroll(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("returnLinesTable"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(content);
    // On the card's own white (setWidget turned the content's fill on).
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
}

QSize ReturnLinesScroll::sizeHint() const
{
    const QSize content = widget()->sizeHint();
    // Content that needs 584 in a viewport of 500 gets the bar, whose height must be added or it
    // would cover the last row.
    const bool sideways = widget()->minimumSizeHint().width() > viewport()->width();
    return { content.width(),
        content.height() + (sideways ? horizontalScrollBar()->sizeHint().height() : 0) };
}

// Zero width lets the page become narrower than the rows; the height stays firm because nothing
// scrolls vertically here.
QSize ReturnLinesScroll::minimumSizeHint() const { return { 0, sizeHint().height() }; }

bool ReturnLinesScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void ReturnLinesScroll::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateGeometry();
}

} // namespace zantiro
