#pragma once

#include "core/network/cancel_token.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace zantiro {

struct User;

// The sign-in answer. Every key may be missing or null; a value of another type fails the reading.
struct UserModel {
    std::optional<QString> accessToken;
    std::optional<QString> tokenType;
    std::optional<qint64> id;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QStringList> roles;
    std::optional<qint64> companyId;
    std::optional<QString> companyName;
    std::optional<QString> sectorType;

    // Throws JsonTypeError.
    static UserModel fromJson(const QJsonObject& json);
    // Every key, null values included.
    QJsonObject toJson() const;
    User toEntity() const;
};

// What the sign-in sends; every press of the button makes a new one.
struct LoginRequestModel {
    QString codeSociety; // trimmed
    QString username; // trimmed
    QString password; // as typed
    // Cancelled when the user gives the sign-in up while the server is asked.
    std::shared_ptr<CancelToken> cancel = {};
};

} // namespace zantiro
