#pragma once

#include "features/app_context/public/app_menu_item.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
QT_END_NAMESPACE

namespace zantiro {

class ProviderContainer;
class Scheduler;

// The menu of destinations with the version footer below. Rail form (collapsible and not
// expanded) shows icons only. The only state it keeps is which groups are open, by item code.
//
// The menu comes from the server and may be of any size: the rows of open groups are laid out as
// one list, and only the rows that scrolling has reached are built. Levels past kMaxDepth are not
// shown.
class HomeSidebarContent : public QWidget {
    Q_OBJECT

public:
    using OnSelect = std::function<void(const QString& pageKey)>;

    static constexpr int kRowHeight = 44;
    // Deeper groups show as plain destinations, their children not listed.
    static constexpr int kMaxDepth = 8;

    explicit HomeSidebarContent(ProviderContainer& container, QWidget* parent = nullptr);

    void build(const QList<AppMenuItem>& items, OnSelect onSelect, const QString& selectedPageKey,
        bool collapsible, bool expanded);

    bool isRail() const { return m_collapsible && !m_expanded; }
    // The remembered state of a group; none before it was first shown.
    std::optional<bool> isGroupOpen(const QString& code) const;
    // The menu shown holds an entry of this code, whether or not its groups are open.
    bool lists(const QString& code) const;
    // Rows listed (the children of open groups included) and rows built so far.
    int rowCount() const { return int(m_rows.size()); }
    int builtRowCount() const { return m_built; }

    static bool containsSelectedPage(const AppMenuItem& item, const QString& selectedPageKey);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        const AppMenuItem* item;
        int depth;
    };

    void listRows(const QList<AppMenuItem>& items, int depth);
    void rebuildRows();
    void clearRows();
    // Builds rows until the list reaches past the bottom of the view, or of the given offset.
    void buildVisibleRows();
    void buildRowsTo(int bottom);
    int viewHeight() const;
    QWidget* buildRow(const Row& row);
    Scheduler& tipDelays() const;
    QWidget* buildEmptyMenu();
    void setGroupOpen(const QString& code, bool open);
    void select(const QString& pageKey);
    // The visible bar at the area's trailing edge, over the viewport.
    void placeBar();

    ProviderContainer& m_container;
    QScrollArea* m_scroll;
    QScrollBar* m_bar;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_footer = nullptr;
    QHash<QString, bool> m_openGroups;
    QList<AppMenuItem> m_items;
    QList<Row> m_rows;
    int m_built = 0;
    OnSelect m_onSelect;
    QString m_selectedPageKey;
    bool m_collapsible = false;
    bool m_expanded = true;
    std::optional<std::pair<bool, bool>> m_footerFlags;
};

} // namespace zantiro
