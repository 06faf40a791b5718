#include "common/widgets/kit/kit_style.h"

#include "core/theme/material_icons.h"

#include <QFrame>

namespace zantiro::kit {

QColor tint(const QColor& color, double alpha)
{
    QColor out = color;
    out.setAlphaF(float(alpha));
    return out;
}

QIcon icon(const QString& name, const QColor& color) { return MaterialIcons::icon(name, color); }

QFrame* divider(QWidget* parent, Qt::Orientation orientation)
{
    auto* line = new QFrame(parent);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(AppTheme::sizes().hairline);
    else
        line->setFixedWidth(AppTheme::sizes().hairline);
    setRole(line, Role::divider);
    return line;
}

} // namespace zantiro::kit
