/*
 * Converts the external notification settings to and from JSON. Reading keeps texts as they came
 * and writing trims them, so a record may differ from its own round trip.
 */
#include "features/company/domain/external_notification_settings.h"

#include "core/util/json_read.h"

namespace zantiro {

ExternalNotificationSettings ExternalNotificationSettings::fromJson(const QJsonObject& json)
{
    ExternalNotificationSettings settings;
    // A missing switch reads as off, so notifications are not turned on by an incomplete record.
    settings.externalNotificationsEnabled
        = json::optBool(json, QStringLiteral("externalNotificationsEnabled")).value_or(false);
    settings.responsibleUserId = json::optInt(json, QStringLiteral("responsibleUserId"));
    json::optText(json, QStringLiteral("responsibleUserDisplayName")); // checked, not kept
    settings.telegramChatId = json::optText(json, QStringLiteral("telegramChatId")).value_or(QString());
    settings.alertEmail = json::optText(json, QStringLiteral("alertEmail")).value_or(QString());
    return settings;
}

QJsonObject ExternalNotificationSettings::toJson() const
{
    // The user's key is present even without a user, so removing one is sent explicitly, and the
    // null reads back as none.
    return {
        { QStringLiteral("externalNotificationsEnabled"), externalNotificationsEnabled },
        { QStringLiteral("responsibleUserId"),
            responsibleUserId ? QJsonValue(*responsibleUserId) : QJsonValue() },
        { QStringLiteral("telegramChatId"), telegramChatId.trimmed() },
        { QStringLiteral("alertEmail"), alertEmail.trimmed() },
    };
}

} // namespace zantiro
