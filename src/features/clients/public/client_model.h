#pragma once

#include "features/clients/public/client.h"

#include <QJsonObject>

namespace zantiro {

// A customer as the client routes answer it and a sales document nests it: the same fields as
// Client. Strict for ids, counts, texts and "active" (a JsonTypeError names the member), lenient
// for the flags and the ceiling.
struct ClientModel : Client {
    static ClientModel fromJson(const QJsonObject& json);
    // "id", the optional texts, "loyaltyPoints" and "active" only when set; "customerType" always,
    // null when unset; the ceiling is 0 unless credit is allowed.
    QJsonObject toJson() const;
    // The ceiling becomes 0 unless credit is allowed.
    static ClientModel fromEntity(const Client& client);
    Client toEntity() const { return *this; }
};

} // namespace zantiro
