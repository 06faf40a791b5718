/*
 * Stacks the header, banner, tab bar and content of a record sheet, and keeps three things on the
 * same index: the tab bar, the stack of views and the TabSelection. Tab changes drive both the
 * stack and the selection, while a change of the selection goes through the tab bar. On a resize
 * the sheet's width decides whether the side panel stands beside the views or below them, and
 * placeSidePanel switches one box layout between the two.
 */
#include "common/widgets/kit/entity_tab_scaffold.h"

#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/tab_selection.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>

namespace zantiro {

namespace {

constexpr int kSideMargin = 16;

QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    setRole(line, Role::divider);
    return line;
}

} // namespace

EntityTabScaffold::EntityTabScaffold(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("entity_tab_scaffold"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Header and banner are optional; a missing one takes no room, and the column then starts with
    // whatever follows.
    if (m_params.header)
        column->addWidget(m_params.header);
    if (m_params.banner)
        column->addWidget(m_params.banner);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("entity_tab_bar"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    setRole(m_tabs, Role::lineTabs);
    for (const QString& label : std::as_const(m_params.tabLabels))
        m_tabs->addTab(label);
    column->addWidget(m_tabs);
    column->addWidget(rule(this));

    // The tab's index is used directly as the view's index, so the views must come in the order of
    // the labels.
    m_views = new QStackedWidget(this);
    for (QWidget* view : std::as_const(m_params.tabViews))
        m_views->addWidget(view);
    // Connected before the starting index is set below, so that a selection starting at, say, 2
    // moves the stack along with the tab bar.
    connect(m_tabs, &QTabBar::currentChanged, m_views, &QStackedWidget::setCurrentIndex);
    // A selection made here is a child of the sheet and goes with it; one given by the page keeps
    // the owner it had.
    m_controller
        = m_params.controller ? m_params.controller : new TabSelection(int(m_params.tabLabels.size()), this);
    m_tabs->setCurrentIndex(m_controller->index());
    // The two connections form a loop that ends by itself: the tab bar emits currentChanged only
    // when its index really changes.
    connect(m_tabs, &QTabBar::currentChanged, m_controller, &TabSelection::setIndex);
    connect(m_controller, &TabSelection::indexChanged, m_tabs, &QTabBar::setCurrentIndex);
    m_viewBox = new QWidget(this);
    auto* viewMargin = new QVBoxLayout(m_viewBox);
    viewMargin->setContentsMargins(16, 16, 16, 16);
    viewMargin->addWidget(m_views);

    m_side = new QScrollArea(this);
    m_side->setObjectName(QStringLiteral("entity_side_panel"));
    m_side->setWidgetResizable(true);
    m_side->setFrameShape(QFrame::NoFrame);
    if (m_params.sidePanel) {
        // The cards keep the page's room from the window's edge and the tabs' rule, as the views
        // beside them do; the views' own margin stands between the two.
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("entity_side_holder"));
        auto* margin = new QVBoxLayout(holder);
        margin->addWidget(m_params.sidePanel);
        // Reading left to right, the margins are 0 on the left and 16 on the right; right to left
        // swaps them, because the panel then stands at the window's left edge.
        followLayoutDirection(holder, [holder, margin] {
            const bool rtl = holder->layoutDirection() == Qt::RightToLeft;
            margin->setContentsMargins(
                rtl ? kSideMargin : 0, kSideMargin, rtl ? 0 : kSideMargin, kSideMargin);
        });
        m_side->setWidget(holder);
    }
    m_rule = rule(this);

    auto* content = new QWidget(this);
    m_content = new QBoxLayout(QBoxLayout::LeftToRight, content);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    m_content->addWidget(m_viewBox);
    m_content->addWidget(m_rule);
    m_content->addWidget(m_side);
    column->addWidget(content, 1);
    // Starts with the panel beside the views; the first resize event then decides by the real
    // width.
    placeSidePanel(true);
}

void EntityTabScaffold::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSidePanel(event->size().width() >= m_params.wideBreakpoint);
}

// Switches the arrangement in place, without rebuilding any widget. Stretch indexes 0 and 2 are
// m_viewBox and m_side, in the order the constructor added them; index 1 is the rule, shown only
// between stacked parts. With a panel and the default widths, the area beside is 320 + 16 = 336
// wide.
void EntityTabScaffold::placeSidePanel(bool beside)
{
    m_beside = beside;
    m_content->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_rule->setVisible(!beside);
    // Below, the heights follow the stretch alone (3 to 2), not what the views would like.
    const QSizePolicy::Policy vertical = beside ? QSizePolicy::Expanding : QSizePolicy::Ignored;
    m_viewBox->setSizePolicy(QSizePolicy::Expanding, vertical);
    m_side->setSizePolicy(beside ? QSizePolicy::Fixed : QSizePolicy::Expanding, vertical);
    if (beside) {
        m_side->setFixedWidth(m_params.sidePanelWidth + (m_params.sidePanel ? kSideMargin : 0));
        m_side->setMinimumHeight(0);
        m_content->setStretch(0, 1);
        m_content->setStretch(2, 0);
    } else {
        // setFixedWidth set both the minimum and the maximum, so both must be released here;
        // otherwise the panel would keep its narrow width under the views.
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
        m_content->setStretch(0, 3);
        m_content->setStretch(2, 2);
    }
}

} // namespace zantiro
