#include "common/widgets/kit/status_badge.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"

namespace zantiro {

StatusBadge::StatusBadge(const QString& label, Tone tone, QWidget* parent, Edge edge)
    : QLabel(label, parent)
    , m_color(AppTheme::toneColor(tone))
{
    setObjectName(QStringLiteral("status_badge"));
    setRole(this, Role::badge);
    zantiro::setTone(this, tone);
    setBordered(this, edge == Edge::bordered);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

StatusBadge::StatusBadge(const QString& label, const QColor& color, QWidget* parent, Edge edge)
    : QLabel(label, parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("status_badge"));
    const QString border = edge == Edge::bordered
        ? QStringLiteral("border: 1px solid %1; ").arg(kit::tint(color, 0.5).name(QColor::HexArgb))
        : QString();
    // style: a status colour the page chose, which no tone names; the badge role's shape.
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; %3border-radius: %4px; padding: 2px 10px; "
                       "font-size: %5px; font-weight: 700; }")
            .arg(color.name(), kit::tint(color, 0.12).name(QColor::HexArgb), border)
            .arg(AppTheme::sizes().badgeRadius)
            .arg(AppTheme::sizes().captionPx));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void StatusBadge::setTone(Tone tone)
{
    m_color = AppTheme::toneColor(tone);
    if (!styleSheet().isEmpty()) {
        // style: from a colour the page chose back to the theme's.
        setStyleSheet(QString());
    }
    setRole(this, Role::badge);
    zantiro::setTone(this, tone);
}

} // namespace zantiro
