#include "core/theme/theme_role_rules.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

#include <QStringList>

namespace zantiro::role_rules {

// Labels, the one widget the text roles style.
QString textRules(const AppColors& c, const AppSizes& s)
{
    QString rules = QStringLiteral(
        "QLabel[themeRole=\"caption\"] { color: %1; font-size: %2px; }"
        "QLabel[themeRole=\"muted\"] { color: %1; }"
        "QLabel[themeRole=\"strong\"] { font-weight: 700; }"
        "QLabel[themeRole=\"columnTitle\"] { color: %3; font-size: %2px; font-weight: 700; }"
        "QLabel[themeRole=\"emphasis\"] { font-weight: 600; }"
        // On a light surface (labelLarge is white, for filled buttons).
        "QLabel[themeRole=\"sectionTitle\"] { color: %3; font-size: %4px; font-weight: 700; }"
        "QLabel[themeRole=\"dialogTitle\"] { color: %3; font-size: %5px; font-weight: 700; }"
        "QLabel[themeRole=\"pageTitle\"] { color: %6; font-size: %7px; font-weight: 700; }"
        "QLabel[themeRole=\"figure\"] { color: %6; font-weight: 700; }"
        "QLabel[themeRole=\"keyFigure\"] { color: %6; font-size: %8px; font-weight: 800; }"
        "QLabel[themeRole=\"errorLine\"] { color: %9; font-size: %2px; }")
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
        if (tone != Tone::neutral)
            rules += QStringLiteral("QLabel[tone=\"%1\"] { color: %2; }")
                         .arg(toneName(tone), cssColor(AppTheme::toneColor(tone)));
    }
    // After the tones, so a disabled text reads disabled whatever its tone.
    QStringList disabled;
    for (const char* role : { "caption", "muted", "columnTitle", "sectionTitle", "dialogTitle", "pageTitle",
             "figure", "keyFigure", "errorLine" })
        disabled << QStringLiteral("QLabel[themeRole=\"%1\"]:disabled").arg(QLatin1StringView(role));
    for (const Tone tone : kTones)
        disabled << QStringLiteral("QLabel[tone=\"%1\"]:disabled").arg(toneName(tone));
    rules
        += disabled.join(QStringLiteral(", ")) + QStringLiteral(" { color: %1; }").arg(cssColor(c.disabled));
    return rules;
}

} // namespace zantiro::role_rules
