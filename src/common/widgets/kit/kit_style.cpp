#include "common/widgets/kit/kit_style.h"

#include "core/theme/material_icons.h"

#include <QBoxLayout>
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

QWidget* cellHolding(QWidget* badge, QWidget* parent)
{
    auto* cell = new QWidget(parent);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(6, 2, 6, 2);
    badge->setParent(cell);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return cell;
}

} // namespace zantiro::kit
