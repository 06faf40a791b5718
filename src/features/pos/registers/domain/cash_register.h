#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// A till defined on the server; deviceUuid names the computer paired with it.
struct CashRegister {
    qint64 id = 0;
    QString code;
    QString name;
    qint64 storeId = 0;
    bool active = true;
    std::optional<QString> deviceUuid;

    friend bool operator==(const CashRegister&, const CashRegister&) = default;
};

// The one-time code a till types to pair with a register.
struct PairingCode {
    QString pairingCode;
    QDateTime expiresAt;

    friend bool operator==(const PairingCode&, const PairingCode&) = default;
};

} // namespace zantiro
