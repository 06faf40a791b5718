#include "features/home/presentation/home_sidebar_content.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/delayed_tool_tip.h"
#include "features/app_version/presentation/public/app_version_footer.h"
#include "features/home/presentation/sidebar_rows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zantiro {

HomeSidebarContent::HomeSidebarContent(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("homeSidebarContent"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#homeSidebarContent { background: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sidebarMenuArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: white; }"));
    m_list = new QWidget(m_scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 10, 8, 10);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
}

std::optional<bool> HomeSidebarContent::isGroupOpen(const QString& code) const
{
    const auto it = m_openGroups.constFind(code);
    if (it == m_openGroups.constEnd())
        return std::nullopt;
    return *it;
}

bool HomeSidebarContent::containsSelectedPage(const AppMenuItem& item, const QString& selectedPageKey)
{
    if (item.pageKey == selectedPageKey)
        return true;
    for (const AppMenuItem& child : item.children) {
        if (containsSelectedPage(child, selectedPageKey))
            return true;
    }
    return false;
}

void HomeSidebarContent::build(
    const QList<AppMenuItem>& items, OnSelect onSelect, const QString& selectedPageKey, bool collapsible, bool expanded)
{
    m_onSelect = std::move(onSelect);
    m_selectedPageKey = selectedPageKey;
    m_collapsible = collapsible;
    m_expanded = expanded;

    const int scrolled = m_scroll->verticalScrollBar()->value();
    while (QLayoutItem* old = m_listLayout->takeAt(0)) {
        if (QWidget* widget = old->widget()) {
            // Out of the tree at once, deleted once the event that may have started this is over.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete old;
    }
    if (items.isEmpty()) {
        m_listLayout->addWidget(buildEmptyMenu(), 1);
    } else {
        for (const AppMenuItem& item : items)
            m_listLayout->addWidget(buildItem(item, 0));
        m_listLayout->addStretch(1);
    }
    QPointer scroll = m_scroll;
    QTimer::singleShot(0, this, [scroll, scrolled] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(scrolled);
    });

    const std::pair<bool, bool> flags { collapsible, expanded };
    if (m_footerFlags != flags) {
        delete m_footer;
        m_footer = new AppVersionFooter(m_container, collapsible, expanded, this);
        layout()->addWidget(m_footer);
        m_footerFlags = flags;
    }
}

QWidget* HomeSidebarContent::buildItem(const AppMenuItem& item, int depth)
{
    const bool selected = item.pageKey && *item.pageKey == m_selectedPageKey;
    const bool containsSelected = containsSelectedPage(item, m_selectedPageKey);
    if (item.children.isEmpty()) {
        auto* leaf = new SidebarLeafRow(item, selected, depth, isRail());
        if (item.pageKey) {
            const QString key = *item.pageKey;
            connect(leaf, &QAbstractButton::clicked, this, [this, key] { select(key); });
        }
        return leaf;
    }
    if (isRail())
        return new SidebarRailGroupButton(item, containsSelected, [this](const QString& key) { select(key); });

    const bool open = m_openGroups.value(item.code, containsSelected);
    m_openGroups.insert(item.code, open);
    auto* group = new SidebarGroupRow(item, containsSelected, depth, open);
    const QString code = item.code;
    connect(group, &SidebarGroupRow::openChanged, this, [this, code](bool nowOpen) { m_openGroups.insert(code, nowOpen); });
    if (item.pageKey) {
        const QString key = *item.pageKey;
        connect(group->title(), &QAbstractButton::clicked, this, [this, key] { select(key); });
    }
    for (const AppMenuItem& child : item.children)
        group->addChild(buildItem(child, depth + 1));
    return group;
}

QWidget* HomeSidebarContent::buildEmptyMenu()
{
    const QString text = QStringLiteral("Aucun module activé");
    auto* empty = new QLabel;
    empty->setObjectName(QStringLiteral("sidebarEmptyMenu"));
    empty->setAlignment(Qt::AlignCenter);
    if (m_expanded) {
        empty->setText(text);
        empty->setWordWrap(true);
        empty->setContentsMargins(16, 16, 16, 16);
        empty->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().menuMuted.name()));
    } else {
        empty->setPixmap(MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().menuMuted)
                             .pixmap(QSize(22, 22), devicePixelRatioF()));
        empty->setToolTip(text);
        DelayedToolTip::install(empty);
    }
    return empty;
}

void HomeSidebarContent::select(const QString& pageKey)
{
    // The callback may rebuild this sidebar: rows go with deleteLater, so the calling row survives it.
    if (m_onSelect)
        m_onSelect(pageKey);
}

} // namespace zantiro
