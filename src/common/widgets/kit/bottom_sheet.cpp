#include "common/widgets/kit/bottom_sheet.h"

#include "core/network/completion.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QScreen>

#include <memory>

namespace zantiro {

BottomSheet::BottomSheet(QWidget* host, double heightFactor)
    : QDialog(host ? host->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_heightFactor(heightFactor)
{
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::WindowModal);
    // Its top edge parts it from the page it covers. (Style sheets name the class with its
    // namespace.)
    setStyleSheet(QStringLiteral("zantiro--BottomSheet { background: %1; border-top: %3px solid %4;"
                                 " border-top-left-radius: %2px; border-top-right-radius: %2px; }")
                      .arg(AppTheme::colors().surface.name())
                      .arg(AppTheme::sizes().bottomSheetRadius)
                      .arg(AppTheme::sizes().hairline)
                      .arg(AppTheme::colors().overlayPanelEdge.name()));
}

int BottomSheet::maxSheetHeight() const
{
    const QWidget* window = parentWidget();
    const int height = window ? window->height() : (screen() ? screen()->availableGeometry().height() : 800);
    return int(height * m_heightFactor);
}

QCoro::Task<> BottomSheet::openUntilClosed(BottomSheet* sheet)
{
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
    auto* bar = new QFrame(area);
    bar->setFixedSize(32, 4);
    bar->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 2px; }")
                           .arg(AppTheme::colors().outline.name()));
    row->addWidget(bar, 0, Qt::AlignCenter);
    return area;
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
    const int height = std::min(sizeHint().height(), maxSheetHeight());
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
}

} // namespace zantiro
