#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro::role_rules {

// Buttons by their variant and tone, and the flat buttons of a filter's pill.
QString buttonRules(const AppColors& c, const AppSizes& s)
{
    QString rules;
    // A tonal button: the primary colour's tint, for an action beside the page's main one.
    rules += QStringLiteral(
        "QPushButton[variant=\"tonal\"] { background: %1; color: %2; border: none; border-radius: 8px;"
        " padding: 6px 16px; font-weight: 600; }"
        "QPushButton[variant=\"tonal\"]:hover, QPushButton[variant=\"tonal\"]:pressed { background: %3; }"
        "QPushButton[variant=\"tonal\"]:disabled { background: %4; color: %5; }")
                 .arg(cssTint(c.primary, 0.14), cssColor(c.primaryDark), cssTint(c.primary, 0.22),
                     cssTint(c.disabled, 0.12), cssColor(c.disabled));
    // A tonal tool button opens a menu among a filter's pills: a pill itself, room for its arrow on
    // either side so that the arrow covers no letter in either direction.
    rules += QStringLiteral(
        "QToolButton[variant=\"tonal\"] { background: %1; color: %2; border: none; border-radius: %6px;"
        " padding: 5px 22px; font-weight: 600; }"
        "QToolButton[variant=\"tonal\"]:hover, QToolButton[variant=\"tonal\"]:pressed,"
        " QToolButton[variant=\"tonal\"]:open { background: %3; }"
        "QToolButton[variant=\"tonal\"]:disabled { background: %4; color: %5; }"
        "QToolButton[variant=\"tonal\"]::menu-indicator { subcontrol-origin: padding;"
        " subcontrol-position: right center; right: 6px; }")
                 .arg(cssTint(c.primary, 0.14), cssColor(c.primaryDark), cssTint(c.primary, 0.22),
                     cssTint(c.disabled, 0.12), cssColor(c.disabled))
                 .arg(s.filterChipRadius);
    // A secondary action beside a page's title (an export): dark on the lightest slate, a thin edge;
    // its sides leave room for a menu's arrow on either side.
    rules += QStringLiteral(
        "QPushButton[variant=\"soft\"] { background: %1; color: %2; border: 1px solid %3;"
        " border-radius: %4px; padding: 6px 26px; font-weight: 600; }"
        "QPushButton[variant=\"soft\"]:hover, QPushButton[variant=\"soft\"]:pressed { background: %3; }"
        "QPushButton[variant=\"soft\"]:disabled { background: %1; color: %5; }")
                 .arg(cssColor(c.slateWash), cssColor(c.ink), cssColor(c.rule))
                 .arg(s.softButtonRadius)
                 .arg(cssColor(c.disabled));
    // A filter's pill: its buttons lie flat on it, in slate at rest; once a value is set it is filled
    // with its tone and they are written on it.
    rules
        += QStringLiteral("QFrame[@filterChip] { background: %1; border: 1px solid %2; border-radius: %3px; }"
                          "QFrame[@filterChip] QPushButton, QFrame[@filterChip] QPushButton:hover,"
                          " QFrame[@filterChip] QPushButton:pressed { color: %4; background: transparent;"
                          " border: none; padding: 5px 6px; font-weight: 500; text-align: left; }"
                          "QFrame[@filterChip] QToolButton { background: transparent; border: none; }")
               .arg(cssColor(c.slateWash), cssColor(c.rule))
               .arg(s.filterChipRadius)
               .arg(cssColor(c.menuText));
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral(
            "QFrame[@filterChip][tone=\"%1\"] { background: %2; border-color: %2; }"
            "QFrame[@filterChip][tone=\"%1\"] QPushButton,"
            " QFrame[@filterChip][tone=\"%1\"] QPushButton:hover,"
            " QFrame[@filterChip][tone=\"%1\"] QPushButton:pressed { color: %3; font-weight: "
            "600; }")
                     .arg(toneName(tone), cssColor(ink), cssColor(c.onPrimary));
    }
    // A flat checkable button drawn as a tab: the checked one underlined in the primary colour, an edge
    // on every one so that none moves.
    rules += QStringLiteral(
        "QPushButton[variant=\"tab\"] { color: %1; background: transparent; border: none;"
        " border-bottom: 2px solid transparent; border-radius: 0px; padding: 6px 4px; }"
        "QPushButton[variant=\"tab\"]:checked { color: %2; background: transparent; font-weight: 700;"
        " border-bottom-color: %2; }"
        "QPushButton[variant=\"tab\"]:hover { background: %4; }"
        // Over a checkable button's fill when the pointer is on the current tab.
        "QPushButton[variant=\"tab\"]:checked:hover { background: %4; color: %2; border-color: %2; }"
        "QPushButton[variant=\"tab\"]:disabled { color: %3; }")
                 .arg(cssColor(c.slate), cssColor(c.primary), cssColor(c.disabled), cssColor(c.hoverTint));
    // A button's tone: a filled one takes the tone's colour, a text or outlined one its ink.
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral(
            "QPushButton[tone=\"%1\"] { background: %2; color: %3; }"
            "QPushButton[tone=\"%1\"]:hover, QPushButton[tone=\"%1\"]:pressed { background: %4; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"], QPushButton[tone=\"%1\"][variant=\"text\"]"
            " { background: transparent; color: %2; }"
            "QPushButton[tone=\"%1\"][variant=\"outlined\"] { background: transparent; color: %2;"
            " border-color: %2; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"]:hover, QPushButton[tone=\"%1\"][variant=\"text\"]:hover,"
            " QPushButton[tone=\"%1\"][variant=\"outlined\"]:hover { background: %5; }")
                     .arg(toneName(tone), cssColor(ink), cssColor(c.onPrimary), cssColor(ink.darker(115)),
                         cssTint(ink, 0.08));
    }
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        rules += QStringLiteral(
            "QPushButton[tone=\"%1\"]:disabled { background: rgba(0, 0, 0, 31); color: %2; }"
            "QPushButton[tone=\"%1\"][flat=\"true\"]:disabled, "
            "QPushButton[tone=\"%1\"][variant=\"text\"]:disabled,"
            " QPushButton[tone=\"%1\"][variant=\"outlined\"]:disabled { background: transparent; "
            "border-color: %2; }")
                     .arg(toneName(tone), cssColor(c.disabled));
    }
    // A choice among a few, each a line of its own: its words from the start, as roomy as a card.
    rules += QStringLiteral("QPushButton[variant=\"option\"] { text-align: left; padding: 14px; }");
    // A pager's page number: a small square on the chips' grey, the page shown (its property
    // `current`) filled in the primary colour; hovering it changes nothing.
    rules += QStringLiteral(
        "QPushButton[variant=\"pageNumber\"], QPushButton[variant=\"pageNumber\"]:hover,"
        " QPushButton[variant=\"pageNumber\"]:pressed { background: %1; color: %2; font-weight: 700;"
        " padding: 0px; border: none; border-radius: 6px; }"
        "QPushButton[variant=\"pageNumber\"][current=\"true\"],"
        " QPushButton[variant=\"pageNumber\"][current=\"true\"]:hover,"
        " QPushButton[variant=\"pageNumber\"][current=\"true\"]:pressed { background: %3; color: %4; }")
                 .arg(cssColor(c.chip), cssColor(c.slate), cssColor(c.primary), cssColor(c.onPrimary));
    // A tool button floating over a list (its action's icon alone): round, on the primary colour.
    rules += QStringLiteral("QToolButton[variant=\"fab\"] { background: %1; border-radius: %2px; }")
                 .arg(cssColor(c.primary))
                 .arg(s.fabSide / 2);
    return rules;
}

} // namespace zantiro::role_rules
