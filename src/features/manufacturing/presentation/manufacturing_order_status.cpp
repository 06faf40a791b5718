/*
 * Maps an order's status code to its French label and its tone, from which the colour is taken.
 * Label and tone are looked up separately, so a new status needs a case in both.
 */
#include "features/manufacturing/presentation/manufacturing_order_status.h"

#include "core/theme/app_theme.h"
#include "core/theme/css_color.h"

namespace zantiro {

QString mfgStatusLabel(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("DRAFT"))
        return QStringLiteral("Brouillon");
    if (code == QLatin1StringView("RELEASED"))
        return QStringLiteral("Lancé");
    if (code == QLatin1StringView("IN_PROGRESS"))
        return QStringLiteral("En cours");
    if (code == QLatin1StringView("DONE"))
        return QStringLiteral("Terminé");
    if (code == QLatin1StringView("CANCELED"))
        return QStringLiteral("Annulé");
    // Returned as received, not upper-cased: "Paused" stays "Paused".
    return status;
}

Tone mfgStatusTone(const QString& status)
{
    const QString code = status.toUpper();
    if (code == QLatin1StringView("RELEASED"))
        return Tone::info;
    if (code == QLatin1StringView("IN_PROGRESS"))
        return Tone::warning;
    if (code == QLatin1StringView("DONE"))
        return Tone::success;
    if (code == QLatin1StringView("CANCELED"))
        return Tone::danger;
    // "DRAFT" has no case of its own and ends here with the unknown codes.
    return Tone::neutral;
}

QColor mfgStatusColor(const QString& status) { return AppTheme::toneColor(mfgStatusTone(status)); }

QString mfgRgba(const QColor& color, double alpha) { return cssTint(color, alpha); }

} // namespace zantiro
