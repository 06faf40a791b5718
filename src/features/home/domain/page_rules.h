#pragma once

#include "features/app_context/public/app_context.h"
#include "features/home/domain/layout_page_type.h"

#include <QList>
#include <QString>

namespace zantiro::PageRules {

// The page of a menu key: the dashboard for an unknown or empty key.
LayoutPageType pageFromKey(const QString& key);
// True when an item at any depth carries this page key.
bool menuContainsPageKey(const QList<AppMenuItem>& items, const QString& key);
// A page is shown when the server menu names it and the user holds its permission, if it has one.
bool canShowPage(LayoutPageType page, const AppContext& context);
// The first allowed page of a fixed list; the dashboard when none is.
LayoutPageType fallbackPage(const AppContext& context);
// The menu without the pages the user may not open; groups left with nothing go.
QList<AppMenuItem> filterMenuByPermission(const QList<AppMenuItem>& items, const AppContext& context);

} // namespace zantiro::PageRules
