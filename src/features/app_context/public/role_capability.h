#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace zantiro {

// One line of the summary of what a set of permission codes lets a user do.
struct RoleCapability {
    QString label;
    bool granted = false;

    friend bool operator==(const RoleCapability&, const RoleCapability&) = default;
};

// Always the same sixteen lines, in the same order.
QList<RoleCapability> buildRoleCapabilitySummary(const QSet<QString>& permissions);

} // namespace zantiro
