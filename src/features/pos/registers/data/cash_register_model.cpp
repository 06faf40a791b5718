/*
 * Translates between the server's JSON and the register structs. Reading tolerates missing fields,
 * ids sent as text and, for several fields, both camelCase and snake_case names; the register id
 * in a pairing answer is the strict exception. Writing covers only the creation body.
 */
#include "features/pos/registers/data/cash_register_model.h"

#include "core/util/json_read.h"
#include "features/pos/domain/pos_json.h"

#include <QJsonValue>

namespace zantiro {

namespace {

// Absent or null: 0; an integer as it is; anything else read back from its text, 0 when that fails.
qint64 lenientId(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return 0;
    if (const std::optional<qint64> integer = json::integralValue(value))
        return *integer;
    bool ok = false;
    // The text "42" gives 42; "4x" leaves ok false and gives 0, the same value as an absent id.
    const qint64 parsed = json::lenientText(value).value_or(QString()).toLongLong(&ok);
    return ok ? parsed : 0;
}

// Absent or null: true; a boolean as it is; anything else true only as "true" or "1".
bool lenientActive(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    if (value.isBool())
        return value.toBool();
    // Lower-casing first lets "TRUE" count as true, while "yes" gives false.
    const QString text = json::lenientText(value).value_or(QString()).toLower();
    return text == QLatin1StringView("true") || text == QLatin1StringView("1");
}

using pos_json::textOf;

} // namespace

CashRegisterModel CashRegisterModel::fromJson(const QJsonObject& json)
{
    CashRegisterModel model;
    model.id = lenientId(json.value(QLatin1StringView("id")));
    model.code = textOf(json.value(QLatin1StringView("code")));
    model.name = textOf(json.value(QLatin1StringView("name")));
    const QJsonValue store = json.value(QLatin1StringView("store"));
    // A "store" object wins over the flat names: store {"id": 3} beside "storeId" 5 gives 3. An
    // object without an id gives 0 and the flat names are not tried.
    model.storeId = store.isObject()
        ? lenientId(store.toObject().value(QLatin1StringView("id")))
        : lenientId(json::firstOf(json, { QLatin1StringView("storeId"), QLatin1StringView("store_id") }));
    model.active = lenientActive(json.value(QLatin1StringView("active")));
    model.deviceUuid = json::lenientText(
        json::firstOf(json, { QLatin1StringView("deviceUuid"), QLatin1StringView("device_uuid") }));
    return model;
}

// Also the yardstick of findCreated() in the controller, so a field added here changes which
// listed register counts as the one just created.
QJsonObject CashRegisterModel::toCreateJson() const
{
    return {
        { QStringLiteral("code"), code },
        { QStringLiteral("name"), name },
        { QStringLiteral("active"), active },
        { QStringLiteral("store"), QJsonObject { { QStringLiteral("id"), storeId } } },
    };
}

PairingCodeModel PairingCodeModel::fromJson(const QJsonObject& json)
{
    PairingCodeModel model;
    const QString expiry
        = textOf(json::firstOf(json, { QLatin1StringView("expiresAt"), QLatin1StringView("expires_at") }));
    model.expiresAt = QDateTime::fromString(expiry, Qt::ISODateWithMs);
    // An absent or malformed expiry parses to an invalid date; the current time replaces it, so
    // the dialog shows a code that has already run out.
    if (!model.expiresAt.isValid())
        model.expiresAt = QDateTime::currentDateTime();
    const QJsonValue id
        = json::firstOf(json, { QLatin1StringView("cashRegisterId"), QLatin1StringView("cash_register_id") });
    // An absent id leaves the default 0. This field does not go through lenientId, which would
    // turn an unreadable value into 0 without a word.
    if (!id.isUndefined()) {
        const std::optional<qint64> integer = json::integralValue(id);
        if (!integer)
            throw JsonTypeError(QStringLiteral("\"cashRegisterId\" is not an integer"));
        model.cashRegisterId = *integer;
    }
    model.pairingCode = textOf(
        json::firstOf(json, { QLatin1StringView("pairingCode"), QLatin1StringView("pairing_code") }));
    return model;
}

} // namespace zantiro
