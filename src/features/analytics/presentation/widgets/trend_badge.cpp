/*
 * Paints a rounded pill with a small icon and a signed percentage. The trend is turned into a
 * tone, an icon name and a text once, in the constructor, and the badge is not changed afterwards.
 * sizeHint() and paintEvent() measure with the same font, padding and spacing; a change to one
 * must be made in the other, or the figure no longer fits its pill.
 */
#include "features/analytics/presentation/widgets/trend_badge.h"

#include "core/theme/material_icons.h"
#include "core/util/reading_order.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/public/analytics_format.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace zantiro {

namespace {

constexpr int kIconSide = 12;
constexpr int kTextPx = 11;
constexpr int kRadius = 9;
constexpr QMargins kPadding { 6, 2, 6, 2 };
constexpr int kSpacing = 2;

} // namespace

TrendBadge::Look TrendBadge::lookOf(const Trend& trend)
{
    const QString text = AnalyticsFormat::signedPercent(trend.variationPct);
    switch (trend.direction) {
    case TrendDirection::up:
        return { analytics::kGreen, QStringLiteral("arrow_upward"), text };
    case TrendDirection::down:
        return { analytics::kRed, QStringLiteral("arrow_downward"), text };
    // Leaves the switch for the neutral look below, which also serves a value outside the
    // enumeration.
    case TrendDirection::flat:
        break;
    }
    return { analytics::kSlate, QStringLiteral("remove"), text };
}

// m_icon is made from m_look, so m_look has to stay declared before it in the class. The pixmap is
// rendered once, with the tone already in it.
TrendBadge::TrendBadge(const Trend& trend, QWidget* parent)
    : QFrame(parent)
    , m_look(lookOf(trend))
    , m_icon(MaterialIcons::icon(m_look.icon, m_look.tone).pixmap(kIconSide, kIconSide))
{
    setObjectName(QStringLiteral("analytics_trend_badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TrendBadge::text() const { return m_look.text; }

QFont TrendBadge::textFont() const
{
    // Starts from the widget's own font, so the family is inherited and just the size and weight
    // are fixed.
    QFont bold = font();
    bold.setPixelSize(kTextPx);
    bold.setWeight(QFont::Bold);
    return bold;
}

QSize TrendBadge::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    // A text 40 wide and 13 high gives 12 + 2 + 40 = 54 by 13, and 66 by 17 once the padding is
    // added.
    const int width = kIconSide + kSpacing + metrics.horizontalAdvance(m_look.text);
    const int height = std::max(kIconSide, metrics.height());
    return { width + kPadding.left() + kPadding.right(), height + kPadding.top() + kPadding.bottom() };
}

void TrendBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(analytics::tint(m_look.tone, 0.12));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    const QRect inside = rect().marginsRemoved(kPadding);
    const QFontMetrics metrics(textFont());
    const int textWidth = metrics.horizontalAdvance(m_look.text);
    // The arrow before the figure, on the side reading starts from; the figure keeps its own order
    // ("-5,7 %", not "% 5,7-").
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // QRect::right() is the last pixel inside, hence the + 1. In a badge 66 wide the inside runs
    // from 6 to 59: from right to left the icon starts at 48 and the text at 6, from left to right
    // the icon starts at 6 and the text at 20.
    const int iconX = rtl ? inside.right() + 1 - kIconSide : inside.left();
    const int textX = rtl ? iconX - kSpacing - textWidth : iconX + kIconSide + kSpacing;
    painter.drawPixmap(iconX, inside.top() + (inside.height() - kIconSide) / 2, m_icon);
    painter.setFont(textFont());
    painter.setPen(m_look.tone);
    painter.drawText(QRect(textX, inside.top(), textWidth, inside.height()), Qt::AlignVCenter | Qt::AlignLeft,
        keepReadingOrder(m_look.text, layoutDirection()));
}

void TrendBadge::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The size hint is measured from the font, so the layout must ask for it again when the font
    // changes.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
}

} // namespace zantiro
