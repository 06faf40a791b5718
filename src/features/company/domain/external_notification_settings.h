#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro {

// Whether notifications leave the application, and where they go: the user who gets the push
// messages, a Telegram chat, an alert address.
struct ExternalNotificationSettings {
    bool externalNotificationsEnabled = false;
    std::optional<qint64> responsibleUserId {};
    QString telegramChatId {}; // "" for none
    QString alertEmail {}; // "" for none

    // Strict: a value of another type (a text for the switch) throws JsonTypeError; null or
    // missing values take their defaults.
    static ExternalNotificationSettings fromJson(const QJsonObject& json);
    // The four keys; the texts trimmed, no user as null.
    QJsonObject toJson() const;

    friend bool operator==(const ExternalNotificationSettings&, const ExternalNotificationSettings&)
        = default;
};

} // namespace zantiro
