/*
 * Turns the JSON answers about product news and reminders into the dashboard's value types. Each
 * list reader checks the list and hands its objects to the single-item reader, so an exception
 * from one entry ends the reading of the whole list. The lists differ on an entry that is not an
 * object: the news skip it, the reminders throw. Dates go through local helpers that return
 * nothing instead of throwing.
 */
#include "features/dashboard/data/dashboard_json.h"

#include "core/util/json_read.h"

#include <QJsonDocument>

namespace zantiro {

namespace {

// Only text counts as a date, so a number such as a count of milliseconds reads as absent. The
// format accepts times with or without a fraction of a second.
std::optional<QDateTime> dateTimeOrNone(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    return parsed.isValid() ? std::optional<QDateTime>(parsed) : std::nullopt;
}

// A day, or the day of a date-time.
std::optional<QDate> dateOrNone(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    // date() is the day in the text's own offset, with no conversion to local time:
    // "2024-05-01T23:30:00Z" stays the first of May in every zone.
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    return dateTime.isValid() ? std::optional<QDate>(dateTime.date()) : std::nullopt;
}

// Any value as text: scalars as they read, lists and objects as compact JSON.
std::optional<QString> anyText(const QJsonValue& value)
{
    // A QJsonDocument holds an array or an object at its top level, so only these two go through
    // it; {"a": 1} becomes the text {"a":1}.
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return json::lenientText(value);
}

} // namespace

// The id is the one required field. Missing texts become empty, a missing importance becomes
// "MINOR" and a missing "seen" counts as not seen.
FeatureAnnouncement featureAnnouncementFromJson(const QJsonObject& json)
{
    FeatureAnnouncement item;
    item.id = json::reqInt(json, QStringLiteral("id"));
    item.title = json::optText(json, QStringLiteral("title")).value_or(QString());
    item.shortDescription = json::optText(json, QStringLiteral("shortDescription")).value_or(QString());
    item.description = anyText(json.value(QStringLiteral("description")));
    item.importance = json::optText(json, QStringLiteral("importance")).value_or(QStringLiteral("MINOR"));
    item.targetPageKey = json::optText(json, QStringLiteral("targetPageKey"));
    item.publishedAt = dateTimeOrNone(json.value(QStringLiteral("publishedAt")));
    item.seen = json::optBool(json, QStringLiteral("seen")).value_or(false);
    return item;
}

FeatureAnnouncementListResult featureAnnouncementListResultFromJson(const QJsonObject& json)
{
    FeatureAnnouncementListResult result;
    QList<FeatureAnnouncement> items;
    const QJsonValue list = json.value(QStringLiteral("items"));
    // A missing or null "items" gives an empty list, while any other value that is not an array
    // fails the answer.
    if (!list.isUndefined() && !list.isNull()) {
        if (!list.isArray())
            throw JsonTypeError(QStringLiteral("\"items\": expected array"));
        const QJsonArray entries = list.toArray();
        for (const QJsonValue& entry : entries) {
            if (entry.isObject())
                items.append(featureAnnouncementFromJson(entry.toObject()));
        }
    }
    result.items = std::move(items);
    // Without a count in the answer, the field keeps the default of its struct.
    if (const std::optional<qint64> count = json::optIntegerPart(json, QStringLiteral("unseenCount")))
        result.unseenCount = json::narrowed<int>(*count, QStringLiteral("unseenCount"));
    return result;
}

AppNotification appNotificationFromJson(const QJsonObject& json)
{
    // An absent key reads as undefined and fails here just like null or text, before any other
    // field is read.
    if (!json.value(QStringLiteral("entityId")).isDouble())
        throw JsonTypeError(QStringLiteral("\"entityId\": expected number"));
    AppNotification notification;
    notification.id = json::reqInt(json, QStringLiteral("id"));
    notification.type = json::optText(json, QStringLiteral("type")).value_or(QString());
    notification.entityType = json::optText(json, QStringLiteral("entityType")).value_or(QString());
    notification.message = json::optText(json, QStringLiteral("message")).value_or(QString());
    notification.dueDate = dateOrNone(json.value(QStringLiteral("dueDate")));
    notification.read = json::optBool(json, QStringLiteral("read")).value_or(false);
    return notification;
}

QList<AppNotification> appNotificationListFromJson(const QJsonArray& json)
{
    QList<AppNotification> notifications;
    notifications.reserve(json.size());
    for (const QJsonValue& entry : json) {
        if (!entry.isObject())
            throw JsonTypeError(QStringLiteral("a notification is not an object"));
        notifications.append(appNotificationFromJson(entry.toObject()));
    }
    return notifications;
}

} // namespace zantiro
