#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zantiro {

// A role the signed-in administrator may hand out, with the permission codes it grants by default.
struct AssignableRole {
    QString name; // role code ("CASHIER"); "" when the server gave none
    QStringList permissions; // never an empty code

    friend bool operator==(const AssignableRole&, const AssignableRole&) = default;
};

// One permission of a user's profile: whether it is in force is the server's "effective".
struct AccessPermission {
    QString code;
    QString label;
    bool effective = false;

    friend bool operator==(const AccessPermission&, const AccessPermission&) = default;
};

struct AccessModule {
    QString label;
    QList<AccessPermission> permissions;

    friend bool operator==(const AccessModule&, const AccessModule&) = default;
};

// A user's role codes and every permission grouped by module, as the server computed them.
struct AccessProfile {
    QStringList roles;
    QList<AccessModule> modules;

    // The codes in force, module by module, each in the order received.
    QStringList effectiveCodes() const;

    friend bool operator==(const AccessProfile&, const AccessProfile&) = default;
};

} // namespace zantiro
