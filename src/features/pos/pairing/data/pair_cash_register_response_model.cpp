/*
 * Reads the server's pairing reply leniently, so that key spelling and value type do not decide
 * whether it succeeds. Each id goes through idOf and each text through textOf, and a missing field
 * gets a default instead of an error. Code that uses the ids therefore has to treat values below 1
 * as not given.
 */
#include "features/pos/pairing/data/pair_cash_register_response_model.h"

#include "core/util/json_read.h"
#include "features/pos/domain/pos_json.h"

namespace zantiro {

namespace {

QJsonValue camelOrSnake(const QJsonObject& json, QLatin1StringView camel, QLatin1StringView snake)
{
    return json::firstOf(json, { camel, snake });
}

// An integer as it is; anything else read back from its text form; 0 when that fails.
qint64 idOf(const QJsonValue& value)
{
    if (const std::optional<qint64> integer = json::integralValue(value))
        return *integer;
    // The text " 42 " gives 42, while "12a" fails the conversion and gives 0.
    bool ok = false;
    const qint64 parsed = json::lenientText(value).value_or(QString()).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

using pos_json::textOf;

} // namespace

PairCashRegisterResponseModel PairCashRegisterResponseModel::fromJson(const QJsonObject& json)
{
    PairCashRegisterResponseModel model;
    model.cashRegisterId = idOf(
        camelOrSnake(json, QLatin1StringView("cashRegisterId"), QLatin1StringView("cash_register_id")));
    model.code = textOf(json.value(QLatin1StringView("code")));
    model.name = textOf(json.value(QLatin1StringView("name")));
    // A 0 here makes the repository keep the store that was sent.
    model.storeId = idOf(camelOrSnake(json, QLatin1StringView("storeId"), QLatin1StringView("store_id")));
    model.deviceUuid
        = textOf(camelOrSnake(json, QLatin1StringView("deviceUuid"), QLatin1StringView("device_uuid")));
    model.pairedAt
        = textOf(camelOrSnake(json, QLatin1StringView("pairedAt"), QLatin1StringView("paired_at")));
    return model;
}

} // namespace zantiro
