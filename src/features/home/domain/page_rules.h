#pragma once

#include "core/app/shell_page_catalog.h"
#include "features/app_context/public/app_context.h"

#include <QList>
#include <QString>

// The shell's rules on page keys. A key names a page only when a feature registered it (with its
// right and title) in the catalogue; the keys are compared exactly, case included.
namespace zantiro::PageRules {

// The page the shell starts on.
inline const QString kDashboard = QStringLiteral("dashboard");

// True when an item at any depth carries this page key.
bool menuContainsPageKey(const QList<AppMenuItem>& items, const QString& key);
// A registered page is shown when the server menu names it and the user holds its permission, if
// it has one; an unregistered key never is.
bool canShowPage(const ShellPageCatalog& pages, const QString& key, const AppContext& context);
// The first allowed page of a fixed list; the dashboard when none is.
QString fallbackPage(const ShellPageCatalog& pages, const AppContext& context);
// The menu without the pages the user may not open; groups left with nothing go.
QList<AppMenuItem> filterMenuByPermission(
    const QList<AppMenuItem>& items, const ShellPageCatalog& pages, const AppContext& context);

} // namespace zantiro::PageRules
