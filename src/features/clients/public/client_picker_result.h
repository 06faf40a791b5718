#pragma once

#include <QString>

namespace zantiro {

// The customer chosen in the client picker: a customer's id and the title of its row, or the
// counter customer (id -1, "Client Comptoir").
struct ClientPickerResult {
    static constexpr qint64 kCounterId = -1;

    qint64 id = kCounterId;
    QString name;

    static ClientPickerResult counter() { return { kCounterId, QStringLiteral("Client Comptoir") }; }

    friend bool operator==(const ClientPickerResult&, const ClientPickerResult&) = default;
};

} // namespace zantiro
