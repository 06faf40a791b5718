#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro::role_rules {

QString controlRules(const AppColors& c)
{
    QString rules = QStringLiteral(
        "QAbstractItemView[@itemList] { background: %1; border: none; }"
        "QAbstractItemView[@itemList]::item { border-bottom: 1px solid %2; padding: 6px 8px;"
        " color: %3; }"
        "QAbstractItemView[@itemList]::item:hover { background: %4; }"
        "QAbstractItemView[@itemList]::item:selected { background: %5; color: %6; }"
        "QAbstractItemView[@itemList]::item:disabled { color: %7; }"
        // A picker's results: the row Enter takes stands out in the highlight itself.
        "QAbstractItemView[pickerResults=\"true\"]::item:selected { background: %8; color: %9; }"
        "QToolButton[@menuButton] { border: none; background: transparent; }"
        "QToolButton[@menuButton]:hover { background: %4; }"
        "QToolButton[@menuButton]::menu-indicator { image: none; width: 0px; }"
        "QScrollArea[@plainScroll] { background: transparent; border: none; }"
        "QScrollArea[@plainScroll] > #qt_scrollarea_viewport,"
        " QScrollArea[@plainScroll] > #qt_scrollarea_viewport > QWidget"
        " { background: transparent; }"
        // The bottom edge on every tab, transparent but the current one's: no tab moves.
        "QTabBar[@lineTabs]::tab { color: %10; background: transparent; padding: 10px 14px;"
        " border: none; border-bottom: 2px solid transparent; }"
        "QTabBar[@lineTabs]::tab:selected { color: %8; border-bottom-color: %8; }"
        "QTabBar[@lineTabs]::tab:disabled { color: %7; }"
        "QMenu[@rowMenu]::item { min-height: 48px; padding: 0px 20px 0px 12px; }"
        "QHeaderView[@tableHeader]::section { background: %11; color: %3; border: none;"
        " padding: 6px; font-weight: 600; }")
                        .arg(cssColor(c.surface), cssColor(c.rule), cssColor(c.textPrimary),
                            cssColor(c.hoverTint), cssTint(c.primary, 0.16), cssColor(c.ink),
                            cssColor(c.disabled), cssColor(c.primary), cssColor(c.onPrimary))
                        .arg(cssColor(c.slate), cssColor(c.slateWash));
    // A dense row's fields; the focused edge is a pixel wider, so the padding gives one back.
    rules += QStringLiteral("QLineEdit[@denseField], QLineEdit[@figureField]"
                            " { padding: 4px 8px; margin: 0px 2px; }"
                            "QLineEdit[@denseField]:focus { padding: 3px 7px; }"
                            "QLineEdit[@figureField] { background: %1; font-weight: 600; }"
                            "QPushButton[@denseButton] { padding: 4px 12px; }"
                            // A row has no room for a menu's arrow: the button's face says it.
                            "QPushButton[@denseButton]::menu-indicator { image: none; width: 0px; }")
                 .arg(cssColor(c.background));
    return rules;
}

} // namespace zantiro::role_rules
