/*
 * Turns a review status into the badge's wording and colour. Both are computed while the base is
 * being built, which is possible because the two functions are static and need no finished chip.
 */
#include "features/reference_catalog/presentation/reference_status_chip.h"

#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"

namespace zantiro {

ReferenceStatusChip::ReferenceStatusChip(ReferenceStatus status, QWidget* parent)
    : StatusBadge(label(status), colour(status), parent)
{
    setObjectName(QStringLiteral("reference_status_chip"));
}

QString ReferenceStatusChip::label(ReferenceStatus status)
{
    switch (status) {
    case ReferenceStatus::pending:
        return QStringLiteral("À vérifier");
    case ReferenceStatus::approved:
        return QStringLiteral("Approuvé");
    case ReferenceStatus::rejected:
        return QStringLiteral("Rejeté");
    }
    // Reached only by a value outside the three cases, each of which returns; with no default, a
    // compiler warning on switches can point out a status added later.
    return {};
}

QColor ReferenceStatusChip::colour(ReferenceStatus status)
{
    switch (status) {
    case ReferenceStatus::pending:
        return AppTheme::colors().warning;
    case ReferenceStatus::approved:
        return AppTheme::colors().success;
    case ReferenceStatus::rejected:
        return AppTheme::toneColor(Tone::danger);
    }
    // A default QColor, which Qt counts as invalid.
    return {};
}

} // namespace zantiro
