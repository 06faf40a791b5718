#pragma once

#include <QString>

namespace zantiro {

// French labels of the role codes; an unknown role is shown as it is, without its direction controls.
struct AppRoleLabels {
    static QString labelFor(const QString& role);
};

} // namespace zantiro
