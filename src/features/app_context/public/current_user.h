#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zantiro {

// The signed-in user as pages see it. Permissions come from the server context only; the stored
// roles serve the few role tests below and grant nothing by themselves.
struct CurrentUser {
    QString username;
    QString companyName;
    QStringList roles;
    QSet<QString> permissions;

    // What pages use while the provider has no value.
    static CurrentUser empty() { return {}; }

    bool hasPermission(const QString& code) const { return permissions.contains(code); }
    // Case and the "ROLE_" prefix do not matter.
    bool hasRole(const QString& role) const;
    bool isRoot() const;
    bool canManageSettings() const;
    bool canManageExternalNotifications() const;

    friend bool operator==(const CurrentUser&, const CurrentUser&) = default;
};

} // namespace zantiro
