#include "common/widgets/icon_tool_button.h"

#include "common/widgets/ui_locale.h"

#include <QAbstractButton>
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

void setReadingDirectionIcon(QAbstractButton* button, AppIcon glyph, std::optional<QColor> color)
{
    followLayoutDirection(button, [button, glyph, color] {
        AppIcon shown = glyph;
        if (button->isRightToLeft() && glyph == AppIcon::chevronLeft)
            shown = AppIcon::chevronRight;
        else if (button->isRightToLeft() && glyph == AppIcon::chevronRight)
            shown = AppIcon::chevronLeft;
        button->setIcon(color ? AppIcons::icon(shown, *color) : AppIcons::icon(shown));
    });
}

} // namespace zantiro
