/*
 * Sizes and paints a small count as a pill of fixed height, reading the text and font from the
 * label but doing all the drawing itself.
 */
#include "common/widgets/kit/count_dot.h"

#include "core/theme/app_theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zantiro {

namespace {

constexpr int kDotSide = 16;
constexpr int kDotPadding = 5;

} // namespace

CountDot::CountDot(QWidget* parent)
    : QLabel(parent)
{
    QFont small = font();
    small.setPixelSize(10);
    small.setBold(true);
    setFont(small);
    setAlignment(Qt::AlignCenter);
}

QSize CountDot::sizeHint() const
{
    // An empty text or a single figure gives a 16 by 16 square, which the half-height radius in
    // paintEvent() turns into a disc.
    if (text().size() <= 1)
        return { kDotSide, kDotSide };
    const int figures = QFontMetrics(font()).horizontalAdvance(text());
    // Figures 18 wide ask for 28, with 5 on each side; very narrow ones still get 16, so the pill
    // is never narrower than it is high.
    return { std::max(kDotSide, figures + 2 * kDotPadding), kDotSide };
}

void CountDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppTheme::colors().primary);
    const QRectF box(rect());
    const qreal radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);
    painter.setPen(AppTheme::colors().onPrimary);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace zantiro
