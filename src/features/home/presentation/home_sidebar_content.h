#pragma once

#include "features/app_context/public/app_menu_item.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;

// The menu of destinations with the version footer below. Rail form (collapsible and not
// expanded) shows icons only. The only state it keeps is which groups are open, by item code.
class HomeSidebarContent : public QWidget {
    Q_OBJECT

public:
    using OnSelect = std::function<void(const QString& pageKey)>;

    explicit HomeSidebarContent(ProviderContainer& container, QWidget* parent = nullptr);

    void build(const QList<AppMenuItem>& items, OnSelect onSelect, const QString& selectedPageKey, bool collapsible,
        bool expanded);

    bool isRail() const { return m_collapsible && !m_expanded; }
    // The remembered state of a group; none before it was first shown.
    std::optional<bool> isGroupOpen(const QString& code) const;

    static bool containsSelectedPage(const AppMenuItem& item, const QString& selectedPageKey);

private:
    QWidget* buildItem(const AppMenuItem& item, int depth);
    QWidget* buildEmptyMenu();
    void select(const QString& pageKey);

    ProviderContainer& m_container;
    QScrollArea* m_scroll;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_footer = nullptr;
    QHash<QString, bool> m_openGroups;
    OnSelect m_onSelect;
    QString m_selectedPageKey;
    bool m_collapsible = false;
    bool m_expanded = true;
    std::optional<std::pair<bool, bool>> m_footerFlags;
};

} // namespace zantiro
