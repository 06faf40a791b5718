#pragma once

#include "features/clients/public/client_credit_status.h"

#include <QJsonObject>

namespace zantiro {

// The credit-status answer: the position and the customer's id.
struct ClientCreditStatusModel : ClientCreditStatus {
    qint64 clientId = 0;

    // "clientId" a number (0 when absent), "creditAllowed" a boolean (false when absent): any other
    // type is a JsonTypeError; the amounts are lenient.
    static ClientCreditStatusModel fromJson(const QJsonObject& json);
    ClientCreditStatus toEntity() const { return *this; }
};

} // namespace zantiro
