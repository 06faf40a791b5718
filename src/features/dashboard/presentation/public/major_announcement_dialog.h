#pragma once

#include "features/dashboard/public/feature_announcement.h"

#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

class ProviderContainer;

// The news item's title and short text over the window of context, window-modal without blocking
// (objectName "majorAnnouncementDialog"). "Fermer" and "Découvrir" both close it, mark the item seen
// (a failure is ignored) and reload the news; "Découvrir" then hands a non-empty target page key to
// navigate. Escape or the window's close only closes it.
void showMajorFeatureAnnouncementDialog(QWidget* context, ProviderContainer& container,
    const FeatureAnnouncement& announcement, std::function<void(const QString& pageKey)> navigate);

} // namespace zantiro
