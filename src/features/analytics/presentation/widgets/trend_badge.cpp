#include "features/analytics/presentation/widgets/trend_badge.h"

#include "core/theme/css_color.h"
#include "core/theme/material_icons.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/public/analytics_format.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zantiro {

TrendBadge::Look TrendBadge::lookOf(const Trend& trend)
{
    const QString text = AnalyticsFormat::signedPercent(trend.variationPct);
    switch (trend.direction) {
    case TrendDirection::up:
        return { analytics::kGreen, QStringLiteral("arrow_upward"), text };
    case TrendDirection::down:
        return { analytics::kRed, QStringLiteral("arrow_downward"), text };
    case TrendDirection::flat:
        break;
    }
    return { analytics::kSlate, QStringLiteral("remove"), text };
}

TrendBadge::TrendBadge(const Trend& trend, QWidget* parent)
    : QFrame(parent)
{
    const Look look = lookOf(trend);
    setObjectName(QStringLiteral("analytics_trend_badge"));
    setStyleSheet(QStringLiteral("#analytics_trend_badge { background: %1; border-radius: 9px; }")
                      .arg(cssColor(analytics::tint(look.tone, 0.12))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(2);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("analytics_trend_icon"));
    icon->setPixmap(MaterialIcons::icon(look.icon, look.tone).pixmap(12, 12));
    m_text = new QLabel(look.text, this);
    m_text->setObjectName(QStringLiteral("analytics_trend_text"));
    m_text->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px; font-weight: 700;").arg(look.tone.name()));
    row->addWidget(icon);
    row->addWidget(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString TrendBadge::text() const { return m_text->text(); }

} // namespace zantiro
