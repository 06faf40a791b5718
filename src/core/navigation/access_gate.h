#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace zantiro {

// Why a way into a page was refused.
enum class AccessRefusal {
    none,
    page, // the page is not in the user's menu, or needs a right the user lacks
    permission, // the page is, but what was asked of it needs another right
};

// What the signed-in user may reach, from the menu and the rights the server gave: the one check
// behind every way into a page (the menu, the bell, a banner, a tile, another page's link). The
// shell's feature provides it; pages ask it through the navigation service.
class AccessGate {
public:
    virtual ~AccessGate() = default;

    // The shell page of this menu key is in the user's menu and the user holds the right it needs.
    virtual bool canOpenPage(const QString& pageKey) const = 0;
    virtual bool hasPermission(const QString& code) const = 0;
    // Says a refusal to the user (the shell's neutral message).
    virtual void tellRefusal(AccessRefusal refusal) const = 0;
};

// What reaching a named route takes. Every route a feature registers says it.
struct RouteAccess {
    // One of these shell pages must be open to the user: the pages whose records the route shows.
    // None: the route belongs to no page (the sign-in screens, what every signed-in user sees).
    QStringList pageKeys;
    // Every one of these rights.
    QStringList permissions;
    // The rights its arguments add (the finance page opened on its schedule tab).
    std::function<QStringList(const QVariantMap&)> argumentPermissions = {};

    // Reached by anyone, signed in or not.
    static RouteAccess anyone() { return {}; }
    // The records of one of these pages.
    static RouteAccess pages(QStringList keys, QStringList rights = {})
    {
        return { std::move(keys), std::move(rights) };
    }
};

// Whether the gate lets these arguments through the route's access, and if not why.
AccessRefusal accessRefusal(const AccessGate& gate, const RouteAccess& access, const QVariantMap& arguments);

// The words of a refusal.
QString accessRefusalWords(AccessRefusal refusal);

} // namespace zantiro
