#include "features/dashboard/public/feature_announcement.h"

namespace zantiro {

std::optional<FeatureAnnouncement> selectMajorAnnouncementToShow(const QList<FeatureAnnouncement>& items)
{
    const auto publishedMs = [](const FeatureAnnouncement& item) -> qint64 {
        return item.publishedAt ? item.publishedAt->toMSecsSinceEpoch() : 0;
    };
    const FeatureAnnouncement* chosen = nullptr;
    for (const FeatureAnnouncement& item : items) {
        if (!item.isMajor() || item.seen)
            continue;
        if (!chosen || publishedMs(item) > publishedMs(*chosen))
            chosen = &item;
    }
    return chosen ? std::optional<FeatureAnnouncement>(*chosen) : std::nullopt;
}

} // namespace zantiro
