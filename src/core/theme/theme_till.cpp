#include "core/theme/theme_till.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro {

namespace {

// The header's logo, the mode segments and the sales button beside them, the context bar's chips.
QString tillHeaderRules(const AppColors& c)
{
    return QStringLiteral(
        "QLabel#pos-header-logo { background: %1; color: %2; border-radius: 8px; font-weight: 700; }"
        // The theme outlines push buttons only; these are tool buttons drawn as the segments are.
        "#pos-mode-selector QToolButton { border: 1px solid %3; padding: 6px 14px; }"
        "#pos-mode-selector QToolButton:checked { background: %4; }"
        "QToolButton#pos-sales-history[variant=\"outlined\"] { border: 1px solid %3; border-radius: 8px;"
        " padding: 6px 12px; }"
        // A pill that is a tool button (an icon beside its text): the roles' pills are frames. The
        // session's reads green while open, red once closed.
        "QToolButton[contextChip=\"true\"] { background: %5; border: 1px solid %6; border-radius: 14px;"
        " padding: 4px 10px; font-size: 12px; font-weight: 600; }"
        "QToolButton#pos-context-session[sessionOpen=\"true\"] { background: %7; }"
        "QToolButton#pos-context-session[sessionOpen=\"false\"] { background: %8; }")
        .arg(cssColor(c.primary), cssColor(c.onPrimary), cssColor(c.outline), cssColor(c.chip),
            cssColor(c.surface), cssColor(c.divider), cssTint(AppTheme::toneColor(Tone::success), 0.25),
            cssTint(AppTheme::toneColor(Tone::danger), 0.25));
}

// The cart: its bars along the bottom, the return mode's band, the pay button, the framed quantity
// of a line, the menus of its rows and footer.
QString tillCartRules(const AppColors& c, const AppSizes& s)
{
    return QStringLiteral(
        // The theme's bars have their rule below them; these sit at the bottom of the till.
        "QWidget[ruleAbove=\"true\"] { background: %1; border: none; border-top: 1px solid %2; }"
        "QFrame#pos-cart-return-banner { background: %3; border-radius: 8px; }"
        "QPushButton#pos-cart-cancel-return { color: %4; border: none; font-weight: 600; padding: 4px 8px; }"
        // The till's one big button, its label larger than the theme's.
        "QPushButton#pos-cart-pay { background: %5; color: %6; border: none; border-radius: 12px;"
        " font-size: 20px; font-weight: 700; padding: 0px 16px; }"
        "QPushButton#pos-cart-pay[dense=\"true\"] { font-size: 16px; }"
        "QPushButton#pos-cart-pay:disabled { background: %2; color: %7; }"
        // Its figure's size and ink are the row's (set on its font and palette).
        "QLabel[cartQuantity=\"true\"] { border: 1px solid %2; border-radius: 8px; background: %1;"
        " padding: 0px 4px; }"
        // Entries as tall as a finger, not the theme's dense ones.
        "QMenu[fingerMenu=\"true\"]::item { min-height: %8px; padding: 0px %9px 0px %10px; }")
        .arg(cssColor(c.surface), cssColor(c.divider), cssColor(c.returnBand), cssColor(c.onReturnBand),
            cssColor(c.primary), cssColor(c.onPrimary), cssColor(c.textSecondary))
        .arg(s.popupItemHeight)
        .arg(s.popupItemPaddingEnd)
        .arg(s.popupItemPaddingStart);
}

// The payment dialog's card and print button, the guard of a closed cash session.
QString tillDialogRules(const AppColors& c)
{
    return QStringLiteral(
        // The theme fills its buttons in the brand colour; this one is the secondary colour's.
        "QPushButton#pos-payment-validate-print { background: %1; color: %2; }"
        "QPushButton#pos-payment-validate-print:disabled { background: %3; color: %4; }"
        "QWidget#pos-cash-required-scrim { background: %5; }"
        // The payment card: square when it fills a narrow window.
        "QFrame#pos-payment-card { background: %6; border-radius: 16px; }"
        "QFrame#pos-payment-card[rounded=\"false\"] { border-radius: 0px; }"
        // The two buttons share the card's width; the theme's padding would cut their labels.
        "#pos-cash-required-card QPushButton { padding: 12px 10px; }")
        .arg(cssColor(c.secondary), cssColor(c.ink), cssColor(c.divider), cssColor(c.disabled),
            cssColor(c.guardDim), cssColor(c.surface));
}

} // namespace

QString tillStyleSheet()
{
    const AppColors& c = AppTheme::colors();
    return tillHeaderRules(c) + tillCartRules(c, AppTheme::sizes()) + tillDialogRules(c);
}

} // namespace zantiro
