#pragma once

#include <QString>
#include <QStringList>

namespace zantiro {

// Whether an account may sign in; a status the client does not know counts as other.
enum class AccountStatus { active, blocked, other };

// One user account of the company.
struct Utilisateur {
    qint64 id = 0;
    QString username;
    QString email;
    QStringList roles; // role codes ("CASHIER"), never an empty one
    AccountStatus accountStatus = AccountStatus::active;

    friend bool operator==(const Utilisateur&, const Utilisateur&) = default;
};

} // namespace zantiro
