#pragma once

#include "features/pos/public/ticket_config.h"

#include <QJsonObject>

namespace zantiro {

// The wire form of a receipt configuration. Reading is strict on types (a number for a text, a
// text for the flag or the number throws JsonTypeError); null and absent take the defaults.
struct TicketConfigJson {
    static TicketConfig fromJson(const QJsonObject& json);
    // Every key present, absent values as null.
    static QJsonObject toJson(const TicketConfig& config);
};

} // namespace zantiro
