/*
 * Places a frameless dialog along the bottom edge of its parent window and keeps it there as its
 * content or the user's drag changes its height. All sizing ends in place(), which runs when the
 * sheet is shown, when its layout asks for another size and when the fraction changes. m_fraction
 * chooses the mode: 0 follows the content up to maxSheetHeight(), above 0 takes that share of the
 * window. Only setDraggable() moves it away from 0.
 */
#include "common/widgets/kit/bottom_sheet.h"

#include "common/widgets/kit/color_bar.h"
#include "core/network/completion.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace zantiro {

BottomSheet::BottomSheet(QWidget* host, double heightFactor)
    : QDialog(host ? host->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_heightFactor(heightFactor)
{
    // Drawn by the theme as a sheet (its class's rule).
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::WindowModal);
}

int BottomSheet::maxSheetHeight() const
{
    const QWidget* window = parentWidget();
    // Without a parent window the screen's free height stands in, or 800 without a screen. A
    // window 1000 high and a factor of 0.9 allow 900.
    const int height = window ? window->height() : (screen() ? screen()->availableGeometry().height() : 800);
    return int(height * m_heightFactor);
}

QCoro::Task<> BottomSheet::openUntilClosed(BottomSheet* sheet)
{
    // The sheet deletes itself on closing, so nothing may touch it after the wait below. The
    // completion is shared with the two handlers, which may both run for one closing: finished
    // first, then destroyed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const auto done = std::make_shared<Completion>();
    QObject::connect(sheet, &QDialog::finished, sheet, [done] { done->complete(); });
    // The window may go first, taking the sheet with it.
    QObject::connect(sheet, &QObject::destroyed, [done] { done->complete(); });
    sheet->open();
    co_await done->wait();
}

QWidget* BottomSheet::dragHandle(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("bottomSheetDragHandle"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 10, 0, 4);
    auto* bar = new ColorBar(AppTheme::colors().outline, 2, area);
    bar->setFixedSize(32, 4);
    row->addWidget(bar, 0, Qt::AlignCenter);
    return area;
}

void BottomSheet::setDraggable(QWidget* handle, double minFactor, double initialFactor)
{
    m_minFactor = minFactor;
    // The bounds must be in order, minFactor no greater than the height factor. With 0.3 and 0.9,
    // an initial 1.0 opens at 0.9.
    m_fraction = std::clamp(initialFactor, minFactor, m_heightFactor);
    m_handle = handle;
    handle->setCursor(Qt::SizeVerCursor);
    handle->installEventFilter(this);
    if (isVisible())
        place();
}

void BottomSheet::setHeightFraction(double fraction)
{
    // Still 0 means setDraggable() was not called: the content decides the height and the call is
    // ignored.
    if (m_fraction <= 0)
        return;
    m_fraction = std::clamp(fraction, m_minFactor, m_heightFactor);
    if (isVisible())
        place();
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_handle)
        return QDialog::eventFilter(watched, event);
    const QWidget* window = parentWidget();
    const int windowHeight = window ? window->height() : height();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Another button clears the flag and lets the press go on to the handle.
        m_dragging = mouse->button() == Qt::LeftButton;
        // Global, because the handle moves with the sheet: a position local to it would shift
        // during the drag.
        m_dragStartY = int(mouse->globalPosition().y());
        m_dragStartFraction = m_fraction;
        return m_dragging;
    }
    case QEvent::MouseMove:
        if (m_dragging && windowHeight > 0) {
            // Counted from the press, not from the last move, so rounding does not add up. In a
            // window 1000 high, a drag from 0.5 up by 100 pixels gives moved = -100 and a fraction
            // of 0.6.
            const int moved = int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - m_dragStartY;
            // Dragged up, the sheet grows.
            setHeightFraction(m_dragStartFraction - double(moved) / windowHeight);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void BottomSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    place();
}

bool BottomSheet::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return handled;
}

void BottomSheet::place()
{
    const QWidget* window = parentWidget();
    if (!window)
        return;
    const QRect area = window->geometry();
    const int height = m_fraction > 0 ? int(window->height() * m_fraction)
                                      : std::min(sizeHint().height(), maxSheetHeight());
    // A top-level dialog is placed in screen coordinates, as the window's geometry is. bottom() is
    // the last row inside, hence the + 1: a window at 100, 800 high, ends at 899, and a sheet of
    // 300 starts at 600 and ends on that same row.
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

} // namespace zantiro
