#include "common/widgets/kit/kit_style.h"

#include "core/theme/material_icons.h"

namespace zantiro::kit {

QColor tint(const QColor& color, double alpha)
{
    QColor out = color;
    out.setAlphaF(float(alpha));
    return out;
}

QIcon icon(const QString& name, const QColor& color) { return MaterialIcons::icon(name, color); }

} // namespace zantiro::kit
