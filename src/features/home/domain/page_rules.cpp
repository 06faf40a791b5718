#include "features/home/domain/page_rules.h"

namespace zantiro::PageRules {

LayoutPageType pageFromKey(const QString& key)
{
    return LayoutPageTypes::fromName(key).value_or(LayoutPageType::dashboard);
}

bool menuContainsPageKey(const QList<AppMenuItem>& items, const QString& key)
{
    for (const AppMenuItem& item : items) {
        if (item.pageKey == key || menuContainsPageKey(item.children, key))
            return true;
    }
    return false;
}

bool canShowPage(LayoutPageType page, const AppContext& context)
{
    if (page == LayoutPageType::negativeStock)
        return true;
    if (!menuContainsPageKey(context.menu, LayoutPageTypes::name(page)))
        return false;
    const std::optional<QString> code = LayoutPageTypes::requiredPermission(page);
    return !code || context.hasPermission(*code);
}

LayoutPageType fallbackPage(const AppContext& context)
{
    static const LayoutPageType order[] = { LayoutPageType::dashboard, LayoutPageType::analytics,
        LayoutPageType::pos, LayoutPageType::selling, LayoutPageType::articles, LayoutPageType::helpNotes };
    for (LayoutPageType page : order) {
        if (canShowPage(page, context))
            return page;
    }
    return LayoutPageType::dashboard;
}

QList<AppMenuItem> filterMenuByPermission(const QList<AppMenuItem>& items, const AppContext& context)
{
    QList<AppMenuItem> kept;
    for (const AppMenuItem& item : items) {
        std::optional<QString> pageKey = item.pageKey;
        if (pageKey) {
            const std::optional<LayoutPageType> page = LayoutPageTypes::fromName(*pageKey);
            const std::optional<QString> code
                = page ? LayoutPageTypes::requiredPermission(*page) : std::nullopt;
            if (code && !context.hasPermission(*code))
                pageKey.reset();
        }
        QList<AppMenuItem> children = filterMenuByPermission(item.children, context);
        if (!pageKey && children.isEmpty())
            continue;
        kept.append(
            AppMenuItem { item.code, item.label, item.icon, pageKey, item.orderIndex, std::move(children) });
    }
    return kept;
}

} // namespace zantiro::PageRules
