#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One node of the server menu. A node without a page key is a group heading that opens no page.
struct AppMenuItem {
    QString code;
    QString label;
    std::optional<QString> icon;
    std::optional<QString> pageKey;
    std::optional<qint64> orderIndex;
    QList<AppMenuItem> children;

    friend bool operator==(const AppMenuItem&, const AppMenuItem&) = default;
};

} // namespace zantiro
