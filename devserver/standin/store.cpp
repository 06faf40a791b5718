#include "standin/store.h"

#include <algorithm>

namespace zantiro::standin {

void Store::addCompany(const Company& company)
{
    const auto same = [&](const Company& c) { return c.code == company.code; };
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
    m_users.removeIf([&](const User& u) { return u.tenant == user.tenant && u.username == user.username; });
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

QList<User> Store::users(const QString& tenant) const
{
    QList<User> result;
    std::copy_if(m_users.cbegin(), m_users.cend(), std::back_inserter(result),
        [&](const User& u) { return u.tenant == tenant; });
    return result;
}

QString Store::roleKey(const QString& role)
{
    QString key = role.trimmed().toUpper();
    if (key.startsWith(QLatin1String("ROLE_")))
        key.remove(0, 5);
    return key;
}

void Store::setRoleProfile(const QString& role, const RoleProfile& profile)
{
    m_roles.insert(roleKey(role), profile);
}

QStringList Store::permissionsOf(const User& user) const
{
    QStringList codes;
    for (const QString& role : user.roles)
        codes += m_roles.value(roleKey(role)).permissions;
    codes.removeDuplicates();
    codes.sort();
    return codes;
}

bool Store::seesPage(const User& user, const QString& pageKey) const
{
    for (const QString& role : user.roles) {
        const QStringList pages = m_roles.value(roleKey(role)).pageKeys;
        if (pages.contains(QLatin1String("*")) || pages.contains(pageKey))
            return true;
    }
    return false;
}

} // namespace zantiro::standin
