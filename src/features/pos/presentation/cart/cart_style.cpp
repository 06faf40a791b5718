/*
 * Gives the cart views their shared look: theme colours, icon buttons, label fonts and popup
 * menus. The colours are read from AppTheme on each call and none is kept here. popupMenu and
 * popUnder work as a pair, with the caller adding the entries between the two calls.
 */
#include "features/pos/presentation/cart/cart_style.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace zantiro::cart_style {

QColor selectedRow() { return kit::tint(AppTheme::colors().secondary, 0.25); }

QColor returnAccent() { return AppTheme::colors().error; }

// HexArgb writes the alpha too, as #AARRGGBB, so a translucent colour stays translucent in a style
// sheet.
QString css(const QColor& color) { return color.name(QColor::HexArgb); }

QToolButton* iconButton(const QString& name, const QString& icon, const QColor& color, const QSize& least,
    const QString& toolTip, std::function<void()> onClick, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(MaterialIcons::icon(icon, color));
    button->setIconSize(QSize(20, 20));
    button->setMinimumSize(least);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The button has no text, so the tool tip also serves as its name for screen readers.
    if (!toolTip.isEmpty()) {
        button->setToolTip(toolTip);
        button->setAccessibleName(toolTip);
    }
    // An empty onClick is accepted: PosCompactCartFooter passes one and connects the click itself.
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] {
        if (onClick)
            onClick();
    });
    return button;
}

void ruleAbove(QWidget* bar)
{
    // A plain QWidget subclass paints a style sheet's background only with this attribute.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setProperty("ruleAbove", true);
}

void setText(QLabel* label, int pixelSize, int weight, const QColor& color)
{
    // A font and a colour, not a style sheet: a sheet of its own makes Qt parse and polish the
    // label apart, and a cart row holds several labels made on each scan.
    QFont font = label->font();
    // Compared first, so that a repeated call with the same values leaves the label untouched.
    if (font.pixelSize() != pixelSize || font.weight() != QFont::Weight(weight)) {
        font.setPixelSize(pixelSize);
        font.setWeight(QFont::Weight(weight));
        label->setFont(font);
    }
    if (label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        label->setPalette(palette);
    }
}

QMenu* popupMenu(const QString& name, QWidget* anchor)
{
    auto* menu = new QMenu(anchor);
    menu->setObjectName(name);
    // Closing deletes the menu, so a caller must not hold on to the pointer past that;
    // PosCompactCartFooter looks its menu up by name instead.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setProperty("fingerMenu", true);
    return menu;
}

void popUnder(QMenu* menu, QWidget* anchor)
{
    // Measured now, so the entries must already be in the menu.
    const QSize size = menu->sizeHint();
    const bool rtl = anchor->layoutDirection() == Qt::RightToLeft;
    // Left to right, the right edges line up: an anchor 44 wide and a menu 200 wide give x = -156.
    // Right to left, x = 0 lines up the left edges.
    menu->popup(anchor->mapToGlobal(QPoint(rtl ? 0 : anchor->width() - size.width(), anchor->height())));
}

} // namespace zantiro::cart_style
