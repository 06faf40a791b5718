#include "core/navigation/access_gate.h"

#include <algorithm>

namespace zantiro {

AccessRefusal accessRefusal(const AccessGate& gate, const RouteAccess& access, const QVariantMap& arguments)
{
    const auto canOpen = [&gate](const QString& key) { return gate.canOpenPage(key); };
    if (!access.pageKeys.isEmpty() && std::none_of(access.pageKeys.cbegin(), access.pageKeys.cend(), canOpen))
        return AccessRefusal::page;
    const auto holds = [&gate](const QString& code) { return gate.hasPermission(code); };
    if (!std::all_of(access.permissions.cbegin(), access.permissions.cend(), holds))
        return AccessRefusal::page;
    if (access.argumentPermissions) {
        const QStringList more = access.argumentPermissions(arguments);
        if (!std::all_of(more.cbegin(), more.cend(), holds))
            return AccessRefusal::permission;
    }
    return AccessRefusal::none;
}

QString accessRefusalWords(AccessRefusal refusal)
{
    switch (refusal) {
    case AccessRefusal::none:
        return {};
    case AccessRefusal::page:
        return QStringLiteral("Module non activé pour cette société");
    case AccessRefusal::permission:
        break;
    }
    return QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
}

} // namespace zantiro
