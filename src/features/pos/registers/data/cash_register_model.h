#pragma once

#include "features/pos/registers/domain/cash_register.h"

#include <QJsonObject>

namespace zantiro {

// A register as the server sends it, read leniently: ids as numbers or digit texts (0 otherwise),
// "active" true unless it says otherwise, the store from a "store" object or a flat id.
struct CashRegisterModel : CashRegister {
    static CashRegisterModel fromJson(const QJsonObject& json);
    // The creation body: code, name, active and the store as {"id": ...}; nothing else.
    QJsonObject toCreateJson() const;
    CashRegister toEntity() const { return *this; }
};

// The answer of a pairing-code request. An expiry that does not read is taken as now.
struct PairingCodeModel {
    qint64 cashRegisterId = 0;
    QString pairingCode;
    QDateTime expiresAt;

    // A present register id that is not an integer throws JsonTypeError.
    static PairingCodeModel fromJson(const QJsonObject& json);
    PairingCode toEntity() const { return { pairingCode, expiresAt }; }
};

} // namespace zantiro
