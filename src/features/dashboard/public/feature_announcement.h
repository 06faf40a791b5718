#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One item of product news, with whether the signed-in user has seen it.
struct FeatureAnnouncement {
    qint64 id = 0;
    QString title;
    QString shortDescription;
    std::optional<QString> description;
    QString importance = QStringLiteral("MINOR"); // "MAJOR", "IMPORTANT", "MINOR"
    std::optional<QString> targetPageKey; // a page of the navigation shell
    std::optional<QDateTime> publishedAt;
    bool seen = false;

    bool isMajor() const { return importance == QLatin1String("MAJOR"); }
    bool hasTarget() const { return targetPageKey && !targetPageKey->trimmed().isEmpty(); }

    bool operator==(const FeatureAnnouncement&) const = default;
};

struct FeatureAnnouncementListResult {
    // Always set by the answer's reader (a missing list is an empty one).
    std::optional<QList<FeatureAnnouncement>> items;
    int unseenCount = 0;

    bool operator==(const FeatureAnnouncementListResult&) const = default;
};

// The unseen major item published last; an undated one loses to any dated one.
// Of equally dated ones, the first in the server's order.
std::optional<FeatureAnnouncement> selectMajorAnnouncementToShow(const QList<FeatureAnnouncement>& items);

} // namespace zantiro
