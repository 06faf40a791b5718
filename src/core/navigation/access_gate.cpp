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
        // The menu and the rights come with the user's account: a page missing from them is a right
        // the user lacks, whatever the company has activated.
        return QStringLiteral("Vous n'avez pas accès à cette page : votre compte n'a pas ce droit. "
                              "Demandez-le à votre administrateur.");
    case AccessRefusal::permission:
        break;
    }
    return QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
}

} // namespace zantiro
