#pragma once

#include "core/util/json_read.h"
#include "features/purchase/public/achat.h"

#include <QJsonObject>

namespace zantiro {

// A receipt order the server sent that cannot be read; the message says which BE, where, and
// what was received, so a support call can find it on the server.
class AchatFormatError : public JsonTypeError {
public:
    using JsonTypeError::JsonTypeError;
};

// The wire form of a receipt order, both ways. Numbers are read from JSON numbers or numeric text
// with a decimal comma, except the stamp amount, which must be a number.
struct AchatModel : Achat {
    // Needs a supplier id and a warehouse id (flat or nested); any other failure is reported with
    // the section being read. Throws AchatFormatError, or the plain JsonTypeError of a nested
    // supplier or warehouse that is no object.
    static AchatModel fromJson(const QJsonObject& json);
    // No status, no totals, no nested records: a document changes state only through its actions.
    QJsonObject toJson() const;

    static AchatModel fromEntity(const Achat& achat) { return AchatModel { achat }; }
    Achat toEntity() const { return *this; }
};

} // namespace zantiro
