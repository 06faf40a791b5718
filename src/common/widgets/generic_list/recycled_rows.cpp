#include "common/widgets/generic_list/recycled_rows.h"

#include "common/widgets/kit/reading_tab_order.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace zantiro {

RecycledRows::RecycledRows(Factory factory, Binder binder, int spacing, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_factory(std::move(factory))
    , m_binder(std::move(binder))
    , m_spacing(spacing)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

namespace {

// The widgets of `row` Tab reaches, in order.
QList<QWidget*> tabStops(QWidget* row)
{
    QList<QWidget*> stops;
    for (QWidget* next = row->nextInFocusChain(); next && next != row; next = next->nextInFocusChain()) {
        if (row->isAncestorOf(next) && next->isVisibleTo(row) && next->isEnabled()
            && (next->focusPolicy() & Qt::TabFocus))
            stops.append(next);
    }
    return stops;
}

} // namespace

void RecycledRows::reset(int count)
{
    keepKeyboard();
    for (const auto& [index, row] : m_bound) {
        row->hide();
        m_free.append(row);
    }
    m_bound.clear();
    m_count = count;
    m_estimate = 0;
    m_heights.assign(std::size_t(count), 0);
    m_offsetsDirty = true;
    verticalScrollBar()->setValue(0);
    placeRows();
    returnKeyboard();
}

void RecycledRows::setEndRoom(int room)
{
    if (room == m_endRoom)
        return;
    m_endRoom = qMax(0, room);
    placeRows();
}

void RecycledRows::clearPool()
{
    keepKeyboard();
    for (const auto& [index, row] : m_bound)
        m_free.append(row);
    m_bound.clear();
    for (QWidget* row : std::as_const(m_free)) {
        row->hide();
        row->deleteLater(); // its own action may be running
    }
    m_free.clear();
}

QWidget* RecycledRows::rowWidget(int index)
{
    if (index < 0 || index >= m_count || !isVisible())
        return nullptr;
    ensureOffsets();
    QScrollBar* bar = verticalScrollBar();
    const int top = m_offsets[std::size_t(index)];
    const int bottom = top + heightOf(index) + (index == m_count - 1 ? m_endRoom : 0);
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
    placeRows();
    const auto found = m_bound.find(index);
    return found == m_bound.end() ? nullptr : found->second;
}

QList<QWidget*> RecycledRows::shownRows() const
{
    QList<QWidget*> rows;
    for (const auto& [index, row] : m_bound)
        rows.append(row);
    return rows;
}

// Hidden, a row holding the keyboard would hand it to the next widget of the window that takes it,
// row after row, out of the list (to the sidebar). The window's own focus is read, so a row that
// opened a dialog still open is found too, and the dialog gives the keyboard back to the list.
void RecycledRows::keepKeyboard()
{
    if (m_keyboardRow >= 0)
        return;
    QWidget* focus = window()->focusWidget();
    if (!focus || !viewport()->isAncestorOf(focus))
        return;
    for (const auto& [index, row] : m_bound) {
        if (!row->isAncestorOf(focus))
            continue;
        m_keyboardRow = index;
        m_keyboardStop = qMax(0, int(tabStops(row).indexOf(focus)));
        setFocus(Qt::OtherFocusReason);
        return;
    }
}

void RecycledRows::returnKeyboard()
{
    const int held = std::exchange(m_keyboardRow, -1);
    if (held < 0 || m_count == 0 || window()->focusWidget() != this)
        return;
    QWidget* row = rowWidget(qMin(held, m_count - 1));
    if (!row)
        return;
    const QList<QWidget*> stops = tabStops(row);
    if (!stops.isEmpty())
        stops.at(qMin(m_keyboardStop, int(stops.size()) - 1))->setFocus(Qt::OtherFocusReason);
}

void RecycledRows::scrollContentsBy(int, int) { placeRows(); }

void RecycledRows::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_remeasure = true;
    placeRows();
}

void RecycledRows::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    placeRows();
}

// A row's own layout request may change its height.
bool RecycledRows::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        m_remeasure = true;
        placeRows();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void RecycledRows::placeRows()
{
    if (m_placing)
        return;
    m_placing = true;
    // Measured heights change the scroll range, which may move the position: place again then.
    for (int pass = 0; pass < 3; ++pass) {
        const int before = verticalScrollBar()->value();
        placeOnce();
        if (verticalScrollBar()->value() == before)
            break;
    }
    m_placing = false;
}

void RecycledRows::placeOnce()
{
    QScrollBar* bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    if (!isVisible())
        return; // placed when shown, where the scroll position was left
    if (m_count == 0) {
        bar->setRange(0, 0);
        return;
    }
    ensureOffsets();
    const int top = bar->value();
    const int first = rowAt(top);
    const int guessedEnd = rowAt(top + viewHeight) + 1;
    // Rows off screen go back to the pool first, so the rows coming in reuse them.
    for (auto it = m_bound.begin(); it != m_bound.end();) {
        if (it->first < first || it->first > guessedEnd) {
            it->second->hide();
            m_free.append(it->second);
            it = m_bound.erase(it);
        } else {
            ++it;
        }
    }
    const int width = viewport()->width();
    int y = m_offsets[std::size_t(first)];
    int index = first;
    for (; index < m_count && y < top + viewHeight; ++index) {
        bool fresh = false;
        QWidget* row = take(index, fresh);
        const int height = fresh || m_remeasure ? measure(row) : heightOf(index);
        int& known = m_heights[std::size_t(index)];
        if (known != height) {
            known = height;
            m_offsetsDirty = true;
            if (m_estimate == 0)
                m_estimate = height;
        }
        row->setGeometry(0, y - top, width, height);
        if (fresh)
            row->show();
        y += height + m_spacing;
    }
    for (auto it = m_bound.lower_bound(index); it != m_bound.end();) {
        it->second->hide();
        m_free.append(it->second);
        it = m_bound.erase(it);
    }
    // Rows come back from the pool in any order: Tab meets them in the order they show.
    QList<QWidget*> shownStops;
    for (const auto& [shownIndex, row] : m_bound)
        shownStops.append(tabStops(row));
    tabInPlace(this, std::move(shownStops));
    m_remeasure = false;
    ensureOffsets();
    bar->setSingleStep(qMax(1, m_estimate / 2));
    bar->setPageStep(viewHeight);
    bar->setRange(0, qMax(0, totalHeight() - viewHeight));
}

QWidget* RecycledRows::take(int index, bool& fresh)
{
    if (const auto found = m_bound.find(index); found != m_bound.end())
        return found->second;
    QWidget* row = m_free.isEmpty() ? m_factory(viewport()) : m_free.takeLast();
    m_binder(row, index);
    m_bound.emplace(index, row);
    fresh = true;
    return row;
}

int RecycledRows::heightOf(int index) const
{
    const int known = m_heights[std::size_t(index)];
    return known > 0 ? known : m_estimate;
}

int RecycledRows::measure(QWidget* row) const
{
    row->ensurePolished();
    // A change of the row's content has invalidated its layout already. Invalidating it here would
    // post the row a layout request whose answer asks the viewport to place the rows again, which
    // measures them again: a settled list would never stop working.
    if (QLayout* layout = row->layout())
        layout->activate();
    const int width = viewport()->width();
    const int hinted = row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    return qBound(row->minimumHeight(), hinted, row->maximumHeight());
}

void RecycledRows::ensureOffsets()
{
    if (!m_offsetsDirty)
        return;
    m_offsets.resize(std::size_t(m_count) + 1);
    int y = 0;
    for (int i = 0; i < m_count; ++i) {
        m_offsets[std::size_t(i)] = y;
        y += heightOf(i) + m_spacing;
    }
    m_offsets[std::size_t(m_count)] = y;
    m_offsetsDirty = false;
}

// The row under y, counted from the top of the first row.
int RecycledRows::rowAt(int y) const
{
    const auto after = std::upper_bound(m_offsets.begin(), m_offsets.begin() + m_count, y);
    return qBound(0, int(after - m_offsets.begin()) - 1, m_count - 1);
}

int RecycledRows::totalHeight() const
{
    return m_count == 0 ? 0 : m_offsets[std::size_t(m_count)] - m_spacing + m_endRoom;
}

} // namespace zantiro
