/*
 * Holds the demo companies, users and role profiles in memory and answers lookups by scanning its
 * lists. Single lookups return copies, so changing a result leaves the store as it was until it is
 * added again. Rights are not stored per user: they are worked out on each call from the roles of
 * the user passed in and the profiles held here.
 */
#include "standin/store.h"

#include <algorithm>

namespace zantiro::standin {

void Store::addCompany(const Company& company)
{
    const auto same = [&](const Company& c) { return c.code == company.code; };
    // A company added again under the same code moves to the end of the list, whereas a user added
    // again keeps its place.
    m_companies.removeIf(same);
    m_companies.append(company);
}

std::optional<Company> Store::company(const QString& code) const
{
    for (const Company& c : m_companies) {
        if (c.code == code)
            return c;
    }
    return std::nullopt;
}

void Store::addUser(const User& user)
{
    for (User& u : m_users) {
        if (u.tenant == user.tenant && u.username == user.username) {
            u = user;
            return;
        }
    }
    m_users.append(user);
}

std::optional<User> Store::user(const QString& tenant, const QString& username) const
{
    for (const User& u : m_users) {
        if (u.tenant == tenant && u.username == username)
            return u;
    }
    return std::nullopt;
}

std::optional<User> Store::userById(const QString& tenant, qint64 id) const
{
    for (const User& u : m_users) {
        if (u.tenant == tenant && u.id == id)
            return u;
    }
    return std::nullopt;
}

qint64 Store::nextUserId(const QString& tenant) const
{
    // Ids count per tenant: users 3 and 7 give 8, and a tenant without users gives 1. Nothing is
    // reserved, so the user must be added before the next call.
    qint64 last = 0;
    for (const User& u : m_users) {
        if (u.tenant == tenant)
            last = std::max(last, u.id);
    }
    return last + 1;
}

QList<User> Store::users(const QString& tenant) const
{
    QList<User> result;
    std::copy_if(m_users.cbegin(), m_users.cend(), std::back_inserter(result),
        [&](const User& u) { return u.tenant == tenant; });
    return result;
}

QString Store::roleKey(const QString& role)
{
    // Trimming and upper-casing come first because the prefix test is case-sensitive: " role_admin
    // " and "ADMIN" both give "ADMIN".
    QString key = role.trimmed().toUpper();
    if (key.startsWith(QLatin1String("ROLE_")))
        key.remove(0, 5);
    return key;
}

void Store::setRoleProfile(const QString& role, const RoleProfile& profile)
{
    m_roles.insert(roleKey(role), profile);
}

std::optional<RoleProfile> Store::roleProfile(const QString& role) const
{
    const auto found = m_roles.constFind(roleKey(role));
    return found == m_roles.cend() ? std::nullopt : std::optional(*found);
}

QStringList Store::rolePermissionsOf(const User& user) const
{
    QStringList codes;
    // A role without a profile yields an empty one and so adds no codes.
    for (const QString& role : user.roles)
        codes += m_roles.value(roleKey(role)).permissions;
    codes.removeDuplicates();
    codes.sort();
    return codes;
}

QStringList Store::permissionsOf(const User& user) const
{
    // Revocations are applied last and win over grants: roles giving A and B, with C granted and B
    // and C revoked, leave only A.
    QStringList codes = rolePermissionsOf(user) + user.granted;
    for (const QString& code : user.revoked)
        codes.removeAll(code);
    codes.removeDuplicates();
    codes.sort();
    return codes;
}

bool Store::seesPage(const User& user, const QString& pageKey) const
{
    // One matching role is enough. The user's own grants and revocations play no part, as they
    // hold permission codes, not page keys.
    for (const QString& role : user.roles) {
        const QStringList pages = m_roles.value(roleKey(role)).pageKeys;
        if (pages.contains(QLatin1String("*")) || pages.contains(pageKey))
            return true;
    }
    return false;
}

} // namespace zantiro::standin
