#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro::role_rules {

namespace {

// `ink` at `alpha` laid over `base`, opaque: a tile reads the same on any background.
QString ruleBlend(const QColor& base, const QColor& ink, double alpha)
{
    const auto mix = [alpha](int from, int to) { return qRound(from + (to - from) * alpha); };
    return cssColor(
        QColor(mix(base.red(), ink.red()), mix(base.green(), ink.green()), mix(base.blue(), ink.blue())));
}

} // namespace

QString areaRules(const AppColors& c, const AppSizes& s)
{
    QString rules
        = QStringLiteral(
            "QWidget[@card] { background: %1; border: 1px solid %2; border-radius: %3px;"
            " margin: %4px; }"
            "QWidget[@panel] { background: %1; border: 1px solid %5; border-radius: %6px; }"
            // The same edge's width as a panel, so a tile picked does not move its content.
            "QWidget[@selectedTile] { background: %13; border: 1px solid %8; border-radius: %6px; }"
            "QWidget[@surface] { background: %1; border: none; }"
            "QWidget[@headerBar] { background: %1; border: none; border-bottom: 1px solid %5; }"
            "QWidget[@footerBar] { background: %1; border: none; border-top: 1px solid %5; }"
            "QWidget[@band] { background: %9; border: none; border-bottom: 1px solid %5; }"
            "QWidget[@well] { background: %9; border: 1px solid %5; border-radius: %6px; }"
            "QWidget[@divider] { background: %5; border: none; }"
            // A transparent edge at rest, so the current row's edge does not move its content.
            "QWidget[@listRow] { background: transparent; border: 1px solid transparent;"
            " border-radius: %10px; }"
            "QWidget[@listRow]:hover { background: %11; }"
            "QWidget[@listRow][rowState=\"selected\"] { background: %7; }"
            "QWidget[@listRow][rowState=\"current\"] { background: %12; border-color: %8; }")
              .arg(cssColor(c.surface), cssColor(c.divider))
              .arg(s.cardRadius)
              .arg(s.cardMargin)
              .arg(cssColor(c.rule))
              .arg(s.panelRadius)
              .arg(cssTint(c.primary, 0.08), cssColor(c.primary), cssColor(c.shellBackground))
              .arg(s.listRowRadius)
              .arg(cssColor(c.hoverTint), cssTint(c.primary, 0.14), ruleBlend(c.surface, c.primary, 0.08));
    rules += QStringLiteral("QWidget[rowState=\"recent\"] { background: %1; }")
                 .arg(cssTint(c.success, 20 / 255.0));
    // A panel or a card with a tone says so by its edge (a warning to read, an item not seen yet).
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QWidget[@panel][tone=\"%1\"],"
                                    " QWidget[@card][tone=\"%1\"] { border-color: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    // An area the keyboard can take (a tile opened by Enter) shows where it is by its edge.
    rules += QStringLiteral("QWidget[@card]:focus, QWidget[@panel]:focus,"
                            " QWidget[@selectedTile]:focus, QWidget[@listRow]:focus"
                            " { border-color: %1; }")
                 .arg(cssColor(c.primary));
    return rules;
}

} // namespace zantiro::role_rules
