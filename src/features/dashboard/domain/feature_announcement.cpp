#include "features/dashboard/public/feature_announcement.h"

namespace zantiro {

std::optional<FeatureAnnouncement> selectMajorAnnouncementToShow(const QList<FeatureAnnouncement>& items)
{
    // An undated item is older than any dated one, whatever its date (before 1970 included).
    const auto publishedLater = [](const FeatureAnnouncement& a, const FeatureAnnouncement& b) {
        if (!a.publishedAt)
            return false;
        return !b.publishedAt || *a.publishedAt > *b.publishedAt;
    };
    const FeatureAnnouncement* chosen = nullptr;
    for (const FeatureAnnouncement& item : items) {
        if (!item.isMajor() || item.seen)
            continue;
        if (!chosen || publishedLater(item, *chosen))
            chosen = &item;
    }
    return chosen ? std::optional<FeatureAnnouncement>(*chosen) : std::nullopt;
}

} // namespace zantiro
