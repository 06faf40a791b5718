/*
 * Tells the signed-in user what the application should show: the company's modules, the menu cut
 * down to the user's pages, and the user's permissions. All of it is looked up in the store at
 * each request from the tenant and username of the session. The menu is pruned recursively, each
 * group depending on what remains below it.
 */
#include "standin/routes/routes.h"

#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// The catalogue pruned to the pages the user's roles show; groups left empty go.
QJsonArray menuJson(const Store& store, const QList<MenuEntry>& entries, const User& user)
{
    QJsonArray items;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        const bool ownPage = !entry.pageKey.isEmpty() && store.seesPage(user, entry.pageKey);
        // Children are pruned first, because an entry whose own page is hidden stays only if one
        // of them survives.
        const QJsonArray children = menuJson(store, entry.children, user);
        if (!ownPage && children.isEmpty())
            continue;
        // Such a surviving group has a null pageKey, so it opens nothing itself. The order index
        // comes from the place before pruning: the third entry gets 30 even if the second was
        // dropped.
        items.append(QJsonObject {
            { QStringLiteral("code"), entry.code },
            { QStringLiteral("label"), entry.label },
            { QStringLiteral("icon"), entry.icon.isEmpty() ? QJsonValue() : QJsonValue(entry.icon) },
            { QStringLiteral("pageKey"), ownPage ? QJsonValue(entry.pageKey) : QJsonValue() },
            { QStringLiteral("orderIndex"), int(i + 1) * 10 },
            { QStringLiteral("children"), children },
        });
    }
    return items;
}

Answer context(StandinServer& server, const HttpRequest& request)
{
    const Session& session = *request.session;
    Store& store = server.store();
    const std::optional<User> user = store.user(session.tenant, session.username);
    const std::optional<Company> company = store.company(session.tenant);
    // A session can outlast its user or company, and both are dereferenced below.
    if (!user || !company)
        return Answer::problem(401, QStringLiteral("Unauthorized"), QStringLiteral("Utilisateur inconnu."),
            QStringLiteral("USER_NOT_FOUND"), request.rawPath);
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("modules"), QJsonArray::fromStringList(company->modules) },
            { QStringLiteral("menu"), menuJson(store, store.menu(), *user) },
            { QStringLiteral("permissions"), QJsonArray::fromStringList(store.permissionsOf(*user)) },
        });
}

} // namespace

void registerContextRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/me/context"),
        [&server](const HttpRequest& request) { return context(server, request); });
}

} // namespace zantiro::standin
