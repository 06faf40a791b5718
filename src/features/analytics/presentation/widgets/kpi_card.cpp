/*
 * Builds a key figure's tile once, in the constructor, from the icon row down to the caption,
 * leaving out the trend badge and the caption when they aren't given. Neither the tile nor its
 * texts ask for a width, so the layout around them decides it. What changes afterwards is the size
 * of the figure's font, worked out again at each resize from the room inside the margins.
 */
#include "features/analytics/presentation/public/kpi_card.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/kit/soft_shadow.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/trend_badge.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zantiro {

namespace {

ElidedLabel* line(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color,
    const char* name, QWidget* parent)
{
    auto* label = new ElidedLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextStyle(pixelSize, weight);
    label->setColor(color);
    // Ignored lets the label be narrower than its text; with its own width respected, a long text
    // would hold the whole tile wide.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return label;
}

constexpr int kTileSide = 38;
constexpr int kTileRadius = 10;
constexpr int kTileIcon = 20;

// The icon on its tinted tile, drawn once into the picture the label shows: a style of its own
// would polish the label again, in every card.
QPixmap iconTile(const QString& icon, const QColor& color)
{
    const qreal dpr = qApp->devicePixelRatio();
    // The picture is made in device pixels and then told its ratio, so the drawing below stays in
    // logical units and sharp: at a ratio of 2 it holds 76 by 76 pixels and is painted as 38 by
    // 38.
    QPixmap tile(QSize(kTileSide, kTileSide) * dpr);
    tile.setDevicePixelRatio(dpr);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(analytics::tint(color, 0.12));
    painter.drawRoundedRect(QRectF(0, 0, kTileSide, kTileSide), kTileRadius, kTileRadius);
    // Centres the icon: (38 - 20) / 2 leaves 9 pixels on each side.
    const int inset = (kTileSide - kTileIcon) / 2;
    painter.drawPixmap(QRect(inset, inset, kTileIcon, kTileIcon),
        MaterialIcons::icon(icon, color).pixmap(kTileIcon, kTileIcon));
    return tile;
}

} // namespace

KpiCard::KpiCard(const Content& content, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("kpi_card"));
    setRole(this, Role::panel);
    setGraphicsEffect(
        new SoftShadow(AppTheme::sizes().panelRadius, 8, QPointF(0, 2), AppTheme::colors().cardShadow, this));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("kpi_card_icon"));
    icon->setFixedSize(kTileSide, kTileSide);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconTile(content.icon, content.color));
    top->addWidget(icon);
    top->addStretch(1);
    // The stretch before it pushes the badge to the right edge; without a trend, m_badge stays
    // null.
    if (content.trend) {
        m_badge = new TrendBadge(*content.trend, this);
        top->addWidget(m_badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addSpacing(12);

    m_value = line(content.value, kValuePx, QFont::ExtraBold, analytics::kInk, "kpi_card_value", this);
    column->addWidget(m_value);
    column->addSpacing(2);
    m_label = line(content.label, 13, QFont::Medium, analytics::kSlate, "kpi_card_label", this);
    column->addWidget(m_label);
    if (content.caption) {
        column->addSpacing(2);
        m_caption = line(*content.caption, 11, QFont::Normal, analytics::kMuted, "kpi_card_caption", this);
        column->addWidget(m_caption);
    }
    column->addStretch(1); // a tile beside a taller one keeps its lines at the top
    // The width is given from outside, while the height stays at the size hint, which
    // AnalyticsKpiGrid reads to size its rows.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void KpiCard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    fitValue();
}

void KpiCard::fitValue()
{
    // A figure is never cut: a long one is written smaller until it fits the tile.
    const int room
        = contentsRect().width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    // A copy, so trying sizes doesn't touch the label until one is chosen.
    QFont font = m_value->font();
    // Starts from the usual size each time, so the figure grows back when the tile widens. Sizes
    // 20 down to 13 are measured; when none of them fits, the loop ends at 12.
    int px = kValuePx;
    for (; px > kSmallestValuePx; --px) {
        font.setPixelSize(px);
        if (QFontMetrics(font).horizontalAdvance(m_value->text()) <= room)
            break;
    }
    // The label is restyled only when the size differs, not at every step of a resize.
    if (px != m_valuePx) {
        m_valuePx = px;
        m_value->setTextStyle(px, QFont::ExtraBold);
    }
}

} // namespace zantiro
