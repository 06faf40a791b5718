#include "common/widgets/kit/status_badge.h"

#include "common/widgets/kit/kit_style.h"

namespace zantiro {

StatusBadge::StatusBadge(const QString& label, const QColor& color, QWidget* parent)
    : QLabel(label, parent)
    , m_color(color)
{
    setObjectName(QStringLiteral("status_badge"));
    setStyleSheet(
        QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; "
                       "font-size: 12px; font-weight: 700; }")
            .arg(color.name(), kit::tint(color, 0.12).name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace zantiro
