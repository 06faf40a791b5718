/*
 * Converts a receipt configuration to and from JSON under the same seven keys. Reading gives
 * shopName and is80mm a default and leaves the other fields unset when they are missing. Writing
 * turns unset fields into null, which reads back as unset.
 */
#include "features/pos/data/models/ticket_config_json.h"

#include "core/util/json_read.h"

namespace zantiro {

namespace {

QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

std::optional<int> override(const QJsonObject& json)
{
    const QString key = QStringLiteral("charsPerLineOverride");
    const std::optional<qint64> whole = json::optIntegerPart(json, key);
    // No value means no override, which differs from a stored 0. Only a present number goes on to
    // be narrowed from 64 bits to int.
    if (!whole)
        return std::nullopt;
    return json::narrowed<int>(*whole, key);
}

} // namespace

TicketConfig TicketConfigJson::fromJson(const QJsonObject& json)
{
    TicketConfig config;
    config.shopName = json::optText(json, QStringLiteral("shopName")).value_or(QString());
    config.shopAddress = json::optText(json, QStringLiteral("shopAddress"));
    config.shopPhone = json::optText(json, QStringLiteral("shopPhone"));
    config.taxId = json::optText(json, QStringLiteral("taxId"));
    config.footer = json::optText(json, QStringLiteral("footer"));
    // Only an explicit false turns this off.
    config.is80mm = json::optBool(json, QStringLiteral("is80mm")).value_or(true);
    config.charsPerLineOverride = override(json);
    return config;
}

QJsonObject TicketConfigJson::toJson(const TicketConfig& config)
{
    return QJsonObject {
        { QStringLiteral("shopName"), config.shopName },
        { QStringLiteral("shopAddress"), orNull(config.shopAddress) },
        { QStringLiteral("shopPhone"), orNull(config.shopPhone) },
        { QStringLiteral("taxId"), orNull(config.taxId) },
        { QStringLiteral("footer"), orNull(config.footer) },
        { QStringLiteral("is80mm"), config.is80mm },
        { QStringLiteral("charsPerLineOverride"),
            config.charsPerLineOverride ? QJsonValue(*config.charsPerLineOverride) : QJsonValue() },
    };
}

} // namespace zantiro
