#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro::standin {

struct Company {
    qint64 id = 0;
    QString code; // the tenant id, lower case
    QString name;
    QString sectorType; // "RETAIL", "JEWELRY", "RESTAURANT"
    QStringList modules;
};

struct User {
    qint64 id = 0;
    QString tenant; // company code
    QString username;
    QString email;
    QString password;
    QStringList roles; // as the sign-in answer gives them ("ROLE_ADMIN")
    QString phone {};
    bool blocked = false; // a blocked user cannot sign in
    // The user's own changes to what the roles grant.
    QStringList granted {};
    QStringList revoked {};
};

// One node of the menu catalogue; a group has no page key.
struct MenuEntry {
    QString code;
    QString label;
    QString icon;
    QString pageKey;
    QList<MenuEntry> children;
};

// What a role grants: permission codes, and the page keys its menu shows ("*" for all).
struct RoleProfile {
    QStringList permissions;
    QStringList pageKeys;
};

// The stand-in's in-memory data, seeded with the demo company; features add their own tables.
class Store {
public:
    void addCompany(const Company& company);
    std::optional<Company> company(const QString& code) const;
    QList<Company> companies() const { return m_companies; }

    // Replaces a user with the same tenant and user name, in its place.
    void addUser(const User& user);
    std::optional<User> user(const QString& tenant, const QString& username) const;
    std::optional<User> userById(const QString& tenant, qint64 id) const;
    QList<User> users(const QString& tenant) const;
    qint64 nextUserId(const QString& tenant) const;

    // Role names compare without the "ROLE_" prefix and without regard to case.
    void setRoleProfile(const QString& role, const RoleProfile& profile);
    std::optional<RoleProfile> roleProfile(const QString& role) const;
    // What the user's roles grant, with the user's own grants and without its revocations.
    QStringList permissionsOf(const User& user) const;
    // What the user's roles grant by themselves.
    QStringList rolePermissionsOf(const User& user) const;
    bool seesPage(const User& user, const QString& pageKey) const;

    void setMenu(const QList<MenuEntry>& menu) { m_menu = menu; }
    const QList<MenuEntry>& menu() const { return m_menu; }

    static QString roleKey(const QString& role);

private:
    QList<Company> m_companies;
    QList<User> m_users;
    QHash<QString, RoleProfile> m_roles;
    QList<MenuEntry> m_menu;
};

} // namespace zantiro::standin
