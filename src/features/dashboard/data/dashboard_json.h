#pragma once

#include "features/dashboard/public/app_notification.h"
#include "features/dashboard/public/feature_announcement.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace zantiro {

// Readers of the news and reminder answers. Texts, booleans and ids of another JSON type fail
// the whole answer (JsonTypeError); dates that cannot be read are simply absent.
FeatureAnnouncement featureAnnouncementFromJson(const QJsonObject& json);
// Entries of "items" that are not objects are skipped.
FeatureAnnouncementListResult featureAnnouncementListResultFromJson(const QJsonObject& json);

// "entityId" must be a number, though its value is not kept.
AppNotification appNotificationFromJson(const QJsonObject& json);
QList<AppNotification> appNotificationListFromJson(const QJsonArray& json);

} // namespace zantiro
