/*
 * Maps a customer record from JSON to the model and back, and prepares an entity for sending.
 * Optional fields that are unset are mostly left out on the way out, while the customer type, the
 * flags and the credit limit are written every time. Both fromEntity and toJson bring the limit to
 * 0 when credit is not allowed; fromJson keeps the limit it was given.
 */
#include "features/clients/public/client_model.h"

#include "core/util/json_read.h"
#include "features/clients/data/lenient_json.h"

#include <QJsonValue>

namespace zantiro {

namespace {

std::optional<QString> text(const QJsonObject& json, const char* key)
{
    return json::optText(json, QString::fromLatin1(key));
}

// Only an unset value leaves the key out; a text that is set but empty is still written as "".
void putText(QJsonObject& json, const char* key, const std::optional<QString>& value)
{
    if (value)
        json.insert(QString::fromLatin1(key), *value);
}

} // namespace

ClientModel ClientModel::fromJson(const QJsonObject& json)
{
    ClientModel m;
    m.id = json::optIntegerPart(json, QStringLiteral("id"));
    m.customerType = text(json, "customerType");
    m.walkIn = clientjson::flag(json, QStringLiteral("walkIn"));
    m.firstName = text(json, "firstName");
    m.lastName = text(json, "lastName");
    m.email = text(json, "email");
    m.phone = text(json, "phone");
    m.loyaltyCardNo = text(json, "loyaltyCardNo");
    m.loyaltyPoints = json::optIntegerPart(json, QStringLiteral("loyaltyPoints"));
    m.companyName = text(json, "companyName");
    m.vatNumber = text(json, "vatNumber");
    m.registrationNumber = text(json, "registrationNumber");
    m.taxIdentifier = text(json, "taxIdentifier");
    m.billingAddress = text(json, "billingAddress");
    m.shippingAddress = text(json, "shippingAddress");
    m.invoiceRequired = clientjson::flag(json, QStringLiteral("invoiceRequired"));
    m.receiptOnly = clientjson::flag(json, QStringLiteral("receiptOnly"));
    m.creditAllowed = clientjson::flag(json, QStringLiteral("creditAllowed"));
    m.creditLimit = clientjson::amount(json, QStringLiteral("creditLimit"));
    // Read as an optional and not through flag(), so that "not sent" stays distinct from false and
    // toJson can leave the key out again.
    m.active = json::optBool(json, QStringLiteral("active"));
    return m;
}

QJsonObject ClientModel::toJson() const
{
    QJsonObject json;
    if (id)
        json.insert(QStringLiteral("id"), *id);
    // An unset type goes out as an explicit null, unlike the other texts, whose keys are left out.
    json.insert(QStringLiteral("customerType"), customerType ? QJsonValue(*customerType) : QJsonValue());
    json.insert(QStringLiteral("walkIn"), walkIn);
    putText(json, "firstName", firstName);
    putText(json, "lastName", lastName);
    putText(json, "email", email);
    putText(json, "phone", phone);
    putText(json, "loyaltyCardNo", loyaltyCardNo);
    if (loyaltyPoints)
        json.insert(QStringLiteral("loyaltyPoints"), *loyaltyPoints);
    putText(json, "companyName", companyName);
    putText(json, "vatNumber", vatNumber);
    putText(json, "registrationNumber", registrationNumber);
    putText(json, "taxIdentifier", taxIdentifier);
    putText(json, "billingAddress", billingAddress);
    putText(json, "shippingAddress", shippingAddress);
    json.insert(QStringLiteral("invoiceRequired"), invoiceRequired);
    json.insert(QStringLiteral("receiptOnly"), receiptOnly);
    json.insert(QStringLiteral("creditAllowed"), creditAllowed);
    // A limit of 500 with credit off is sent as 0. This also covers a model that did not pass
    // through fromEntity, such as one just read from JSON.
    json.insert(QStringLiteral("creditLimit"), creditAllowed ? creditLimit : 0.0);
    if (active)
        json.insert(QStringLiteral("active"), *active);
    return json;
}

ClientModel ClientModel::fromEntity(const Client& client)
{
    ClientModel m { client };
    // The limit is cleared on the copy; the caller's client keeps its own.
    if (!m.creditAllowed)
        m.creditLimit = 0;
    return m;
}

} // namespace zantiro
