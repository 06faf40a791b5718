#pragma once

#include "features/app_context/public/app_context.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

namespace zantiro {

// A menu node read strictly: a member of another type fails the whole answer (JsonTypeError).
AppMenuItem appMenuItemFromJson(const QJsonObject& json);

// The answer of the context request. The modules are read but not used by the client.
struct AppContextModel {
    QSet<QString> modules;
    QList<AppMenuItem> menu;
    QSet<QString> permissions;

    static AppContextModel fromJson(const QJsonObject& json);
    AppContext toEntity() const { return AppContext { menu, permissions }; }
};

} // namespace zantiro
