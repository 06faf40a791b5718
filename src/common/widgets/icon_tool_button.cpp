/*
 * Builds the flat icon buttons of the pages and list rows. The factories differ in the button
 * class or icon they supply and share one setup step, so name, tooltip and icon size are treated
 * alike. Row buttons add a shortcut in painting, and reading-direction icons are chosen again
 * through a callback tied to the button's layout direction.
 */
#include "common/widgets/icon_tool_button.h"

#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace zantiro {

namespace {

QToolButton* setUp(
    QToolButton* button, const QIcon& icon, const QString& toolTip, const QString& objectName, int iconSide)
{
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(icon);
    if (iconSide > 0)
        button->setIconSize(QSize(iconSide, iconSide));
    button->setToolTip(toolTip);
    return button;
}

} // namespace

QToolButton* iconToolButton(
    const QIcon& icon, const QString& toolTip, const QString& objectName, QWidget* parent, int iconSide)
{
    // Without a parent, the caller owns the returned button.
    return setUp(new QToolButton(parent), icon, toolTip, objectName, iconSide);
}

QToolButton* rowIconButton(
    const QIcon& icon, const QString& toolTip, const QString& objectName, QWidget* parent, int iconSide)
{
    return setUp(new RowIconButton(parent), icon, toolTip, objectName, iconSide);
}

QToolButton* rowMenuButton(const QString& toolTip, const QString& objectName, QWidget* parent)
{
    // The 0 leaves the icon size to the style, unlike the default of 20.
    QToolButton* button
        = iconToolButton(MaterialIcons::icon(QStringLiteral("more_vert"), AppTheme::colors().textSecondary),
            toolTip, objectName, parent, 0);
    button->setPopupMode(QToolButton::InstantPopup);
    setRole(button, Role::menuButton);
    return button;
}

void RowIconButton::paintEvent(QPaintEvent* event)
{
    // Each condition rules out something the style would draw beyond the bare icon, such as a
    // hover panel, focus mark, menu arrow or text. A new visible state needs its own test here, or
    // the button would not show it.
    const bool atRest = isEnabled() && autoRaise() && !underMouse() && !isDown() && !hasFocus()
        && !isChecked() && !menu() && toolButtonStyle() == Qt::ToolButtonIconOnly
        && arrowType() == Qt::NoArrow;
    if (!atRest) {
        QToolButton::paintEvent(event);
        return;
    }
    // As the style places an icon-only button's icon: centred, at the icon size, in the normal mode.
    QPainter painter(this);
    // Passing the device pixel ratio gets a pixmap dense enough for the screen: a 20-pixel icon at
    // ratio 2 asks for 40 pixels.
    const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatioF(), QIcon::Normal, QIcon::Off);
    style()->drawItemPixmap(&painter, rect(), Qt::AlignCenter, pixmap);
}

QToolButton* iconToolButton(
    AppIcon glyph, const QString& toolTip, const QString& objectName, QWidget* parent, int iconSide)
{
    return iconToolButton(AppIcons::icon(glyph), toolTip, objectName, parent, iconSide);
}

void setReadingDirectionIcon(QAbstractButton* button, AppIcon glyph, std::optional<QColor> color)
{
    followLayoutDirection(button, [button, glyph, color] {
        // Each run starts from the captured glyph, not the one last shown, so repeated direction
        // changes cannot swap it twice. The button and glyph are captured by value because the
        // callback outlives this call.
        AppIcon shown = glyph;
        if (button->isRightToLeft() && glyph == AppIcon::chevronLeft)
            shown = AppIcon::chevronRight;
        else if (button->isRightToLeft() && glyph == AppIcon::chevronRight)
            shown = AppIcon::chevronLeft;
        button->setIcon(color ? AppIcons::icon(shown, *color) : AppIcons::icon(shown));
    });
}

} // namespace zantiro
