/*
 * Reads the two scan-session answers, the one for a new session and the one for a status poll,
 * from JSON. Both pass their status through scanSessionStatusFromJson, so they agree on what is
 * unknown and on what throws.
 */
#include "features/purchase/data/scan_session/scan_session.h"

#include "core/util/json_read.h"

namespace zantiro {

ScanSessionStatus scanSessionStatusFromJson(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return ScanSessionStatus::unknown;
    if (!value.isString())
        throw JsonTypeError(QStringLiteral("\"status\" must be a text"));
    const QString text = value.toString();
    if (text == QLatin1String("PENDING"))
        return ScanSessionStatus::pending;
    if (text == QLatin1String("COMPLETED"))
        return ScanSessionStatus::completed;
    if (text == QLatin1String("EXPIRED"))
        return ScanSessionStatus::expired;
    // A status this client does not know, such as "CANCELLED", or "pending" in lower case, is not
    // an error.
    return ScanSessionStatus::unknown;
}

ScanSession ScanSession::fromJson(const QJsonObject& json)
{
    const auto text = [&json](const char* key) {
        return json::lenientText(json.value(QLatin1String(key))).value_or(QString());
    };
    ScanSession session;
    session.token = text("token");
    session.qrCodePngBase64 = text("qrCodePngBase64");
    (void)text("uploadUrl"); // read, not kept: the phone's business
    const std::optional<QString> expiresAt = json::lenientText(json.value(QLatin1String("expiresAt")));
    if (expiresAt) {
        const QDateTime at = QDateTime::fromString(*expiresAt, Qt::ISODateWithMs);
        // An expiry that does not parse, such as "soon", leaves expiresAt unset instead of failing
        // the session.
        if (at.isValid())
            session.expiresAt = at;
    }
    session.status = scanSessionStatusFromJson(json.value(QLatin1String("status")));
    return session;
}

// The attachment id is read only for its type check; the result keeps the status alone.
ScanSessionPollResult ScanSessionPollResult::fromJson(const QJsonObject& json)
{
    (void)json::optIntegerPart(json, QStringLiteral("attachmentId"));
    return ScanSessionPollResult { scanSessionStatusFromJson(json.value(QLatin1String("status"))) };
}

} // namespace zantiro
