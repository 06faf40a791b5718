/*
 * Flattens a nested menu into one list of rows and makes widgets for them as scrolling reaches
 * them. build() stores the menu and has the rows listed anew: listRows() walks the open groups
 * into m_rows, and buildRowsTo() turns the head of that list into widgets, m_built counting how
 * many exist. Scrolling and resizing extend that count, while opening or closing a group throws
 * the rows away and lists them again. The entries of m_rows point into m_items, so the two must
 * change together.
 */
#include "features/home/presentation/home_sidebar_content.h"

#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/ui/delayed_tool_tip.h"
#include "core/ui/focus_ring.h"
#include "features/app_version/presentation/public/app_version_footer.h"
#include "features/home/presentation/sidebar_rows.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace zantiro {

namespace {

// Rows built ahead of the view, so a small scroll finds them ready.
constexpr int kRowsAhead = 24;

} // namespace

HomeSidebarContent::HomeSidebarContent(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("homeSidebarContent"));
    setAttribute(Qt::WA_StyledBackground);
    // The rows draw their own focus ring; the footer's buttons get the same one, from the theme.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sidebarMenuArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area's own bar would narrow the rows once the menu scrolls, wrapping a label that fitted
    // ("Ordres de fabrication"): it works hidden, and a bar of the same range lies over the list's
    // trailing margin and the rows' trailing padding, where no text is drawn.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_bar = new QScrollBar(Qt::Vertical, m_scroll);
    m_bar->setObjectName(QStringLiteral("sidebarScrollBar"));
    m_bar->hide();
    QScrollBar* hidden = m_scroll->verticalScrollBar();
    // The hidden bar leads: whenever the layout changes its range, the visible one copies it and
    // shows itself if there is anything to scroll.
    connect(hidden, &QScrollBar::rangeChanged, m_bar, [this](int minimum, int maximum) {
        m_bar->setRange(minimum, maximum);
        m_bar->setPageStep(m_scroll->viewport()->height());
        m_bar->setVisible(maximum > minimum);
        placeBar();
    });
    // The two bars drive each other. This settles because a scroll bar emits valueChanged only
    // when its value really changes.
    connect(hidden, &QScrollBar::valueChanged, m_bar, &QScrollBar::setValue);
    connect(m_bar, &QScrollBar::valueChanged, hidden, &QScrollBar::setValue);
    m_scroll->installEventFilter(this);
    m_list = new QWidget(m_scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 10, 8, 10);
    m_listLayout->setSpacing(0);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleRows(); });
}

// Tells a closed group from one with no record yet. Records are not removed here, so a group that
// leaves the menu and comes back is found as it was left.
std::optional<bool> HomeSidebarContent::isGroupOpen(const QString& code) const
{
    const auto it = m_openGroups.constFind(code);
    if (it == m_openGroups.constEnd())
        return std::nullopt;
    return *it;
}

namespace {

// Searches depth first and stops at the first match. It has no depth limit, so it also finds
// entries below kMaxDepth, which get no row.
bool holdsCode(const QList<AppMenuItem>& items, const QString& code)
{
    for (const AppMenuItem& item : items) {
        if (item.code == code || holdsCode(item.children, code))
            return true;
    }
    return false;
}

} // namespace

bool HomeSidebarContent::lists(const QString& code) const { return holdsCode(m_items, code); }

// An entry counts as containing itself, so a group whose own page is selected is marked and opened
// too. An entry without a page key can match only through its children.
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

void HomeSidebarContent::build(const QList<AppMenuItem>& items, OnSelect onSelect,
    const QString& selectedPageKey, bool collapsible, bool expanded)
{
    m_onSelect = std::move(onSelect);
    m_selectedPageKey = selectedPageKey;
    m_collapsible = collapsible;
    m_expanded = expanded;
    // From here until rebuildRows() has run, m_rows may point into the list just replaced, so
    // nothing may read a row in between.
    m_items = items;
    rebuildRows();

    const std::pair<bool, bool> flags { collapsible, expanded };
    // m_footerFlags starts empty, which differs from any pair, so the first build makes the
    // footer. Later builds with the same flags keep the existing one.
    if (m_footerFlags != flags) {
        delete m_footer;
        m_footer = new AppVersionFooter(m_container, collapsible, expanded, this);
        layout()->addWidget(m_footer);
        m_footerFlags = flags;
    }
}

// Lists parents before their children, in the order they appear on screen. With kMaxDepth at 8, a
// group at depth 7 is listed but its children are not, as 7 + 1 reaches the limit. In the rail
// just the top level is listed.
void HomeSidebarContent::listRows(const QList<AppMenuItem>& items, int depth)
{
    for (const AppMenuItem& item : items) {
        m_rows.append(Row { &item, depth });
        if (item.children.isEmpty() || isRail() || depth + 1 >= kMaxDepth)
            continue;
        // The selected page decides only the first time a group is listed. The answer is then
        // recorded, so a group the user closed stays closed even when the selected page is inside
        // it.
        const bool open = m_openGroups.value(item.code, containsSelectedPage(item, m_selectedPageKey));
        m_openGroups.insert(item.code, open);
        if (open)
            listRows(item.children, depth + 1);
    }
}

void HomeSidebarContent::clearRows()
{
    while (QLayoutItem* old = m_listLayout->takeAt(0)) {
        if (QWidget* widget = old->widget()) {
            // Out of the tree at once, deleted once the event that may have started this is over.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete old;
    }
    // m_built is the number of row widgets at the head of the layout and the index of the next
    // one, so it returns to zero together with the rows.
    m_rows.clear();
    m_built = 0;
}

void HomeSidebarContent::rebuildRows()
{
    // Read before the rows go, since an emptied list has no scroll range and would lose the
    // position.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    clearRows();
    listRows(m_items, 0);
    if (m_rows.isEmpty()) {
        m_listLayout->addWidget(buildEmptyMenu(), 1);
        return;
    }
    // The stretch stays last because rows are inserted at index m_built, ahead of it. It keeps a
    // short menu packed at the top.
    m_listLayout->addStretch(1);
    // The rows down to where the list was scrolled, then the same place again.
    buildRowsTo(scrolled + viewHeight());
    // The scroll range grows only once the new rows are laid out. Setting the value now would
    // clamp it to the old range, so it waits for the event loop.
    QTimer::singleShot(
        0, m_scroll, [scroll = m_scroll, scrolled] { scroll->verticalScrollBar()->setValue(scrolled); });
}

// The viewport may not have its final size before the first layout, so the larger height is taken.
// Too large a value merely builds a few rows early.
int HomeSidebarContent::viewHeight() const { return qMax(m_scroll->viewport()->height(), height()); }

void HomeSidebarContent::buildVisibleRows()
{
    buildRowsTo(m_scroll->verticalScrollBar()->value() + viewHeight());
}

// For a bottom of 440, 440 / 44 + 1 + 24 gives 35 rows, or fewer if the menu is shorter. Rows
// already built are kept, so scrolling back up builds nothing.
void HomeSidebarContent::buildRowsTo(int bottom)
{
    const int wanted = qMin(int(m_rows.size()), bottom / kRowHeight + 1 + kRowsAhead);
    while (m_built < wanted) {
        m_listLayout->insertWidget(m_built, buildRow(m_rows[m_built]));
        ++m_built;
    }
}

Scheduler& HomeSidebarContent::tipDelays() const { return *m_container.read(schedulerProvider); }

QWidget* HomeSidebarContent::buildRow(const Row& row)
{
    const AppMenuItem& item = *row.item;
    const bool selected = item.pageKey && *item.pageKey == m_selectedPageKey;
    // Groups at the depth limit take this branch too and become plain destinations, by the same
    // test that keeps listRows() from listing their children.
    if (item.children.isEmpty() || row.depth + 1 >= kMaxDepth) {
        auto* leaf = new SidebarLeafRow(item, selected, row.depth, isRail(), tipDelays());
        if (item.pageKey) {
            // The key is copied because the row may outlive its menu entry: a click can replace
            // m_items while the row still waits for deletion.
            const QString key = *item.pageKey;
            connect(leaf, &QAbstractButton::clicked, this, [this, key] { select(key); });
        }
        return leaf;
    }
    const bool containsSelected = containsSelectedPage(item, m_selectedPageKey);
    if (isRail())
        return new SidebarRailGroupButton(
            item, containsSelected, [this](const QString& key) { select(key); }, tipDelays());

    // listRows() has recorded a state for every group that gets here, so the lookup does not fall
    // back to a default.
    auto* group = new SidebarGroupRow(item, containsSelected, row.depth, m_openGroups.value(item.code));
    const QString code = item.code;
    connect(
        group, &SidebarGroupRow::openChanged, this, [this, code](bool open) { setGroupOpen(code, open); });
    // A group with a page of its own navigates from its title, apart from the openChanged signal
    // that folds it.
    if (item.pageKey) {
        const QString key = *item.pageKey;
        connect(group->title(), &QAbstractButton::clicked, this, [this, key] { select(key); });
    }
    return group;
}

void HomeSidebarContent::setGroupOpen(const QString& code, bool open)
{
    // The heading is followed by object name, since the rebuild replaces the widget itself.
    const QString header = QStringLiteral("sidebar-group-header-") + code;
    const QWidget* focused = QApplication::focusWidget();
    const bool keysHere = focused && focused->objectName() == header;
    // Held by the list while the rows are made again, so it does not run on to the footer.
    if (keysHere)
        m_list->setFocus(Qt::OtherFocusReason);
    // Recorded before the rebuild, because listRows() reads it to decide whether the children are
    // listed.
    m_openGroups.insert(code, open);
    rebuildRows();
    if (!keysHere)
        return;
    // The rows are made again: the group opened from the keyboard keeps the focus, once its new
    // heading is shown (the layout shows new rows on the next turn of the event loop).
    QTimer::singleShot(0, m_list, [list = m_list, header] {
        // The old heading has left the tree by now, so this finds the new one. It finds nothing if
        // the group has gone or its row is not built yet, and the focus then stays on the list.
        if (QWidget* row = list->findChild<QWidget*>(header); row && row->isVisible())
            row->setFocus(Qt::OtherFocusReason);
    });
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
        setRole(empty, Role::muted);
    } else {
        // Rendered at the screen's pixel ratio so the glyph stays sharp when scaled. The words
        // move to the tooltip, as there is no room for them.
        empty->setPixmap(MaterialIcons::icon(QStringLiteral("info"), AppTheme::colors().menuMuted)
                             .pixmap(QSize(22, 22), devicePixelRatioF()));
        empty->setToolTip(text);
        DelayedToolTip::install(empty, tipDelays());
    }
    return empty;
}

void HomeSidebarContent::select(const QString& pageKey)
{
    // The callback may rebuild this sidebar: rows go with deleteLater, so the calling row survives it.
    if (m_onSelect)
        m_onSelect(pageKey);
}

// The rectangle is computed for left to right and mirrored when needed: in an area 248 wide, a bar
// 10 thick starts at 238, or at 0 from right to left. Raising it keeps it above the viewport, its
// sibling.
void HomeSidebarContent::placeBar()
{
    const int thickness = m_bar->sizeHint().width();
    const QRect trailing(m_scroll->width() - thickness, 0, thickness, m_scroll->height());
    m_bar->setGeometry(QStyle::visualRect(layoutDirection(), m_scroll->rect(), trailing));
    m_bar->setPageStep(m_scroll->viewport()->height());
    m_bar->raise();
}

bool HomeSidebarContent::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange))
        placeBar();
    // A taller view uncovers rows without any scrolling, so valueChanged alone would leave a gap
    // at the bottom.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        buildVisibleRows();
    // Events are only observed here and go on to their target as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace zantiro
