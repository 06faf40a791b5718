#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro::role_rules {

// Pills: a neutral look, then one per tone (after it, so the tone wins).
QString pillRules(const AppColors& c, const AppSizes& s)
{
    QString rules
        = QStringLiteral("QFrame[@badge] { color: %1; background: %2; border: none;"
                         " border-radius: %3px; padding: 2px 10px; font-size: %4px; font-weight: 700; }"
                         // A tool button is a chip with its icon beside its text.
                         "QFrame[@chip], QToolButton[@chip] { color: %5; background: %6;"
                         " border: 1px solid %7; border-radius: %8px; }"
                         // A frame holding the chip's parts lays them out itself.
                         "QLabel[@chip] { padding: 4px 10px; }"
                         // Tighter, in a bar of figures that wraps onto several lines.
                         "QToolButton[@chip] { padding: 2px 8px; }"
                         "QFrame[@iconTile] { background: %9; border: none;"
                         " border-radius: %10px; }"
                         "QFrame[@notice] { color: %11; background: %12;"
                         " border: 1px solid %13; border-radius: %14px; }"
                         "QLabel[@notice] { padding: 8px 12px; }")
              .arg(cssColor(c.slate), cssTint(c.slate, 0.12))
              .arg(s.badgeRadius)
              .arg(s.captionPx)
              .arg(cssColor(c.onChip), cssColor(c.chip), cssColor(c.divider))
              .arg(s.chipRadius)
              .arg(cssTint(c.slate, 0.12))
              .arg(s.iconTileRadius)
              .arg(cssColor(c.textPrimary), cssColor(c.shellBackground), cssColor(c.rule))
              .arg(s.noticeRadius);
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue; // the grey ones above
        const QColor ink = AppTheme::toneColor(tone);
        const QString name = toneName(tone);
        rules += QStringLiteral("QFrame[@badge][tone=\"%1\"] { color: %2; background: %3; }"
                                "QFrame[@iconTile][tone=\"%1\"] { background: %3; }")
                     .arg(name, cssColor(ink), cssTint(ink, 0.12));
        rules += QStringLiteral("QFrame[@chip][tone=\"%1\"], QToolButton[@chip][tone=\"%1\"]"
                                " { color: %2; background: %3; border-color: %4; }"
                                // A toned notice is its tint alone.
                                "QFrame[@notice][tone=\"%1\"] { background: %5; border: none; }")
                     .arg(name, cssColor(ink), cssTint(ink, 0.12), cssTint(ink, 0.5), cssTint(ink, 0.08));
    }
    rules += QStringLiteral("QFrame[@badge][edge=\"bordered\"] { border: 1px solid %1; }")
                 .arg(cssTint(c.slate, 0.5));
    rules += QStringLiteral("QFrame[@badge][dense=\"true\"] { border-radius: 8px;"
                            " padding: 1px 5px; font-size: 11px; }");
    rules += QStringLiteral("QFrame[@filledBadge] { color: %1; background: %2; border: none;"
                            " border-radius: %3px; padding: 2px 8px; font-size: %4px; font-weight: 700; }")
                 .arg(cssColor(c.onPrimary), cssColor(c.slate))
                 .arg(s.badgeRadius)
                 .arg(s.captionPx);
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QFrame[@filledBadge][tone=\"%1\"] { background: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    for (const Tone tone : kTones) {
        if (tone != Tone::neutral)
            rules += QStringLiteral("QFrame[@badge][edge=\"bordered\"][tone=\"%1\"] { border-color: %2; }")
                         .arg(toneName(tone), cssTint(AppTheme::toneColor(tone), 0.5));
    }
    rules += QStringLiteral("QFrame[@badge]:disabled, QFrame[@chip]:disabled,"
                            " QToolButton[@chip]:disabled { color: %1; }")
                 .arg(cssColor(c.disabled));
    // Round: its radius half the side setRole gives it.
    rules += QStringLiteral("QLabel[@avatar] { background: %1; color: %2; border: none;"
                            " border-radius: %3px; font-weight: 700; }")
                 .arg(cssColor(c.primary), cssColor(c.onPrimary))
                 .arg(s.avatarSide / 2);
    return rules;
}

// A chip that is a push button: after the buttons' tones, which would fill it. It keeps its tone
// when disabled, as a state shown rather than an action refused. (A tool button chip has the
// frames' look, above.)
QString chipButtonRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral("QPushButton[@chip] { color: %1; background: %2;"
                                   " border: 1px solid %3; border-radius: %4px; padding: 4px 12px; }"
                                   "QPushButton[@chip]:hover { background: %5; }")
                        .arg(cssColor(c.onChip), cssColor(c.chip), cssColor(c.divider))
                        .arg(s.chipRadius)
                        .arg(cssColor(c.chipHover));
    for (const Tone tone : kTones) {
        if (tone == Tone::neutral)
            continue;
        const QColor ink = AppTheme::toneColor(tone);
        rules += QStringLiteral("QPushButton[@chip][tone=\"%1\"],"
                                " QPushButton[@chip][tone=\"%1\"]:disabled"
                                " { color: %2; background: %3; border-color: %2; }"
                                "QPushButton[@chip][tone=\"%1\"]:hover { background: %4; }")
                     .arg(toneName(tone), cssColor(ink), cssTint(ink, 0.10), cssTint(ink, 0.18));
    }
    return rules;
}

} // namespace zantiro::role_rules
