/*
 * Answers role questions on a normalised copy of the stored roles, rebuilt at each hasRole call.
 * The named tests all go through hasRole.
 */
#include "features/app_context/public/current_user.h"

namespace zantiro {

namespace {

QSet<QString> normalisedRoles(const QStringList& roles)
{
    QSet<QString> result;
    for (const QString& role : roles) {
        const QString normal = role.trimmed().toUpper();
        if (!normal.isEmpty())
            result.insert(normal);
    }
    return result;
}

} // namespace

bool CurrentUser::hasRole(const QString& role) const
{
    const QSet<QString> held = normalisedRoles(roles);
    const QString wanted = role.toUpper();
    // Asking for "admin" finds a held ADMIN as well as a held ROLE_ADMIN.
    return held.contains(wanted) || held.contains(QStringLiteral("ROLE_") + wanted);
}

bool CurrentUser::isRoot() const { return hasRole(QStringLiteral("ROOT")); }

bool CurrentUser::canManageSettings() const
{
    return hasRole(QStringLiteral("ADMIN")) || hasRole(QStringLiteral("MANAGER")) || isRoot();
}

// Narrower than canManageSettings: MANAGER alone is not enough here.
bool CurrentUser::canManageExternalNotifications() const
{
    return isRoot() || hasRole(QStringLiteral("ADMIN"));
}

} // namespace zantiro
