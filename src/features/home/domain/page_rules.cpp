/*
 * Decides which pages may be opened and which menu entries are offered, from the page catalogue
 * and the current context. canShowPage is the full test, and fallbackPage runs it over a list of
 * candidates in order. filterMenuByPermission checks permissions alone, since the keys it sees
 * come from the menu itself.
 */
#include "features/home/domain/page_rules.h"

namespace zantiro::PageRules {

bool menuContainsPageKey(const QList<AppMenuItem>& items, const QString& key)
{
    for (const AppMenuItem& item : items) {
        if (item.pageKey == key || menuContainsPageKey(item.children, key))
            return true;
    }
    return false;
}

bool canShowPage(const ShellPageCatalog& pages, const QString& key, const AppContext& context)
{
    const ShellPageInfo* page = pages.find(key);
    if (!page)
        return false;
    // Comes before the menu and permission tests, so such a page opens even when the menu lacks
    // it.
    if (page->alwaysOpens)
        return true;
    if (!menuContainsPageKey(context.menu, key))
        return false;
    return page->permission.isEmpty() || context.hasPermission(page->permission);
}

QString fallbackPage(const ShellPageCatalog& pages, const AppContext& context)
{
    static const QString order[] = { kDashboard, QStringLiteral("analytics"), QStringLiteral("pos"),
        QStringLiteral("selling"), QStringLiteral("articles"), QStringLiteral("helpNotes") };
    for (const QString& key : order) {
        if (canShowPage(pages, key, context))
            return key;
    }
    return kDashboard;
}

QList<AppMenuItem> filterMenuByPermission(
    const QList<AppMenuItem>& items, const ShellPageCatalog& pages, const AppContext& context)
{
    QList<AppMenuItem> kept;
    for (const AppMenuItem& item : items) {
        std::optional<QString> pageKey = item.pageKey;
        if (pageKey) {
            // An unregistered key stays: choosing it says the page is missing rather than hiding it.
            const ShellPageInfo* page = pages.find(*pageKey);
            // Drops the key but not yet the entry, which can stay as a heading for its children.
            // alwaysOpens plays no part here: such a page may leave the menu and still open by its
            // key.
            if (page && !page->permission.isEmpty() && !context.hasPermission(page->permission))
                pageKey.reset();
        }
        QList<AppMenuItem> children = filterMenuByPermission(item.children, pages, context);
        if (!pageKey && children.isEmpty())
            continue;
        kept.append(
            AppMenuItem { item.code, item.label, item.icon, pageKey, item.orderIndex, std::move(children) });
    }
    return kept;
}

} // namespace zantiro::PageRules
