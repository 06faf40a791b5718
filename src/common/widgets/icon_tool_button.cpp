#include "common/widgets/icon_tool_button.h"

#include <QToolButton>

namespace zantiro {

QToolButton* iconToolButton(
    const QIcon& icon, const QString& toolTip, const QString& objectName, QWidget* parent, int iconSide)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icon);
    if (iconSide > 0)
        button->setIconSize(QSize(iconSide, iconSide));
    button->setToolTip(toolTip);
    return button;
}

QToolButton* iconToolButton(
    AppIcon glyph, const QString& toolTip, const QString& objectName, QWidget* parent, int iconSide)
{
    return iconToolButton(AppIcons::icon(glyph), toolTip, objectName, parent, iconSide);
}

} // namespace zantiro
