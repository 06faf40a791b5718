/*
 * Copies the credit position out of the server's answer as it was sent: the available credit and
 * the usage are read like the limit and the outstanding amount, not worked out from them, so
 * nothing here makes the four figures agree.
 */
#include "features/clients/data/client_credit_status_model.h"

#include "core/util/json_read.h"
#include "features/clients/data/lenient_json.h"

namespace zantiro {

ClientCreditStatusModel ClientCreditStatusModel::fromJson(const QJsonObject& json)
{
    ClientCreditStatusModel m;
    m.clientId = json::optIntegerPart(json, QStringLiteral("clientId")).value_or(0);
    m.creditAllowed = json::optBool(json, QStringLiteral("creditAllowed")).value_or(false);
    m.creditLimit = clientjson::amount(json, QStringLiteral("creditLimit"));
    m.outstanding = clientjson::amount(json, QStringLiteral("outstanding"));
    m.availableCredit = clientjson::amount(json, QStringLiteral("availableCredit"));
    m.usagePercent = clientjson::amount(json, QStringLiteral("usagePercent"));
    return m;
}

} // namespace zantiro
