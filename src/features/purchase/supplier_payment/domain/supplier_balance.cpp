/*
 * Reads a supplier's balance from a JSON object, sending each amount through one lenient number
 * reader and handling the count apart as an integer.
 */
#include "features/purchase/supplier_payment/domain/supplier_balance.h"

#include "core/util/json_read.h"

namespace zantiro {

namespace {

double amount(const QJsonObject& json, const char* key)
{
    return json::toDouble(json.value(QString::fromLatin1(key)));
}

} // namespace

SupplierBalance SupplierBalance::fromJson(const QJsonObject& json)
{
    SupplierBalance balance;
    balance.totalPurchases = amount(json, "totalPurchases");
    balance.totalPaid = amount(json, "totalPaid");
    balance.remainingDue = amount(json, "remainingDue");
    balance.advanceAvailable = amount(json, "advanceAvailable");
    balance.netBalance = amount(json, "netBalance");
    const QString count = QStringLiteral("openReceiptOrdersCount");
    // Absence is settled first, with 0, and only then is the value brought down to the int the
    // field holds.
    balance.openReceiptOrdersCount = json::narrowed<int>(json::optInt(json, count).value_or(0), count);
    return balance;
}

} // namespace zantiro
