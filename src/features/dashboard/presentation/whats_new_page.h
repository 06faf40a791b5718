#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "core/theme/theme_roles.h"
#include "features/dashboard/public/feature_announcement.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

using PageKeyNavigation = std::function<void(const QString& pageKey)>;

// "Quoi de neuf ?": one card per news item in the server's order; a card opens its detail.
class WhatsNewPage : public QWidget {
    Q_OBJECT

public:
    WhatsNewPage(ProviderContainer& container, PageKeyNavigation navigate, QWidget* parent = nullptr);

    // "MAJOR" the primary colour, "IMPORTANT" orange, anything else grey.
    static QColor importanceColor(const QString& importance);
    // The edge of a card not seen yet.
    static Tone importanceTone(const QString& importance);
    // "2026-03-07"; the year as it is.
    static QString dayText(const QDate& day);

private:
    void render(const AsyncValue<FeatureAnnouncementListResult>& state);
    QWidget* cardOf(const FeatureAnnouncement& item, QWidget* parent);

    ProviderContainer& m_container;
    PageKeyNavigation m_navigate;
    ProviderSubscription m_news;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

// "Nouveauté": one item in full. Opening an unseen one marks it seen (not awaited) and, once the
// mark is taken, reloads the news. "Découvrir", for an item with a target, goes back to the first
// page and hands the target's key to navigate.
class FeatureAnnouncementDetailPage : public QWidget {
    Q_OBJECT

public:
    FeatureAnnouncementDetailPage(ProviderContainer& container, FeatureAnnouncement announcement,
        PageKeyNavigation navigate, QWidget* parent = nullptr);

private:
    void discover();

    FeatureAnnouncement m_announcement;
    PageKeyNavigation m_navigate;
};

} // namespace zantiro
