#include "common/widgets/kit/status_badge.h"

#include "common/widgets/kit/kit_style.h"

namespace zantiro {

StatusBadge::StatusBadge(const QString& label, const QColor& color, QWidget* parent, Edge edge)
    : QLabel(label, parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("status_badge"));
    const QString border = edge == Edge::bordered
        ? QStringLiteral("border: 1px solid %1; ").arg(kit::tint(color, 0.5).name(QColor::HexArgb))
        : QString();
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; %3border-radius: 10px; padding: 2px 10px; "
                       "font-size: 12px; font-weight: 700; }")
            .arg(color.name(), kit::tint(color, 0.12).name(QColor::HexArgb), border));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace zantiro
