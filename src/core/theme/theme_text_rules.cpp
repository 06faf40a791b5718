/*
 * Builds the part of the style sheet that gives labels their colour, size and weight, as one
 * string. The order of its blocks carries meaning: role rules first, then tone colours, then the
 * disabled colour, so that where selectors weigh the same the later block wins. It reads the
 * colours and sizes passed in, except the tone colours, which come from AppTheme.
 */
#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

#include <QStringList>

namespace zantiro::role_rules {

// Labels, the one widget the text roles style.
QString textRules(const AppColors& c, const AppSizes& s)
{
    // Each chained arg() fills the lowest-numbered marker left, so the values follow the marker
    // numbers, not their place in the text: %2, the caption size, serves caption, columnTitle and
    // errorLine at once.
    QString rules = QStringLiteral("QLabel[@caption] { color: %1; font-size: %2px; }"
                                   "QLabel[@muted] { color: %1; }"
                                   "QLabel[@strong] { font-weight: 700; }"
                                   "QLabel[@columnTitle] { color: %3; font-size: %2px; font-weight: 700; }"
                                   "QLabel[@emphasis] { font-weight: 600; }"
                                   // On a light surface (labelLarge is white, for filled buttons).
                                   "QLabel[@sectionTitle] { color: %3; font-size: %4px; font-weight: 700; }"
                                   "QLabel[@dialogTitle] { color: %3; font-size: %5px; font-weight: 700; }"
                                   "QLabel[@pageTitle] { color: %6; font-size: %7px; font-weight: 700; }"
                                   "QLabel[@figure] { color: %6; font-weight: 700; }"
                                   "QLabel[@keyFigure] { color: %6; font-size: %8px; font-weight: 800; }"
                                   "QLabel[@errorLine] { color: %9; font-size: %2px; }")
                        .arg(cssColor(c.slate))
                        .arg(s.captionPx)
                        .arg(cssColor(c.textPrimary))
                        .arg(s.sectionTitlePx)
                        .arg(s.dialogTitlePx)
                        .arg(cssColor(c.ink))
                        .arg(s.pageTitlePx)
                        .arg(s.keyFigurePx)
                        .arg(cssColor(c.error));
    // A label coloured by its tone alone: a status written in words, an amount owed.
    for (const Tone tone : kTones) {
        // Neutral gets no rule, so such a label keeps its role's colour.
        if (tone != Tone::neutral)
            rules += QStringLiteral("QLabel[tone=\"%1\"] { color: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    // After the tones, so a disabled text reads disabled whatever its tone.
    QStringList disabled;
    // The roles given a colour above; strong and emphasis set only a weight. A role that gains a
    // colour belongs here too.
    for (const Role role : { Role::caption, Role::muted, Role::columnTitle, Role::sectionTitle,
             Role::dialogTitle, Role::pageTitle, Role::figure, Role::keyFigure, Role::errorLine })
        disabled << QStringLiteral("QLabel[@%1]:disabled").arg(roleName(role));
    for (const Tone tone : kTones)
        disabled << QStringLiteral("QLabel[tone=\"%1\"]:disabled").arg(toneName(tone));
    // arg() applies to the second literal alone, not to the joined selectors, which all share this
    // one declaration.
    rules
        += disabled.join(QStringLiteral(", ")) + QStringLiteral(" { color: %1; }").arg(cssColor(c.disabled));
    return rules;
}

} // namespace zantiro::role_rules
