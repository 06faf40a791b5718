#pragma once

#include <QJsonObject>
#include <QString>

namespace zantiro {

// The server's answer to a pairing. Each member reads its camel-case key, then its snake-case one;
// ids that do not read as integers are 0, texts that are absent are empty.
struct PairCashRegisterResponseModel {
    qint64 cashRegisterId = 0;
    QString code;
    QString name;
    qint64 storeId = 0;
    QString deviceUuid;
    QString pairedAt;

    static PairCashRegisterResponseModel fromJson(const QJsonObject& json);

    friend bool operator==(const PairCashRegisterResponseModel&, const PairCashRegisterResponseModel&)
        = default;
};

} // namespace zantiro
