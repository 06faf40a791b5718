#pragma once

#include "features/app_context/public/app_menu_item.h"

#include <QList>
#include <QSet>
#include <QString>

namespace zantiro {

// The signed-in user's menu and permission codes, as the server gives them.
struct AppContext {
    QList<AppMenuItem> menu;
    QSet<QString> permissions;

    // What the shell uses while no context is loaded.
    static AppContext empty() { return {}; }

    bool hasPermission(const QString& code) const { return permissions.contains(code); }

    friend bool operator==(const AppContext&, const AppContext&) = default;
};

} // namespace zantiro
