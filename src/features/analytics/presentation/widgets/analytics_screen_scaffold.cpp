/*
 * Keeps a tab's title row and filter bar in place while the body below switches between a loading
 * page, an error page and a scrolled page of figures. The derived template listens to the tab's
 * provider and calls the matching show method for each state. One flag links them: a refresh sets
 * it so that the loading state leaves the body up, and a filter change or the next page shown
 * clears it.
 */
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/reading_tab_order.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/public/filter_bar.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/public/analytics_filter_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro {

AnalyticsScreenScaffoldBase::AnalyticsScreenScaffoldBase(ProviderContainer& container, const QString& title,
    QString errorTitle, ExportMenuButton* exportButton, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_errorTitle(std::move(errorTitle))
    , m_onRefresh(std::move(onRefresh))
    , m_refresh(
          iconToolButton(AppIcon::refresh, QStringLiteral("Rafraîchir"), QStringLiteral("analytics_refresh")))
    , m_filterBar(new FilterBar(container, this))
    , m_body(new QStackedWidget(this))
    , m_dataPage(new QScrollArea(m_body))
{
    setObjectName(QStringLiteral("analytics_scaffold"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(0);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("analytics_title"));
    setRole(titleLabel, Role::pageTitle);
    head->addWidget(titleLabel, 1);
    if (exportButton) {
        exportButton->setParent(this);
        head->addWidget(exportButton);
        head->addSpacing(8);
    }
    m_refresh->setParent(this);
    head->addWidget(m_refresh);
    column->addLayout(head);
    column->addWidget(m_filterBar);

    auto* loading = new QWidget(m_body);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* progress = new CircularProgressIndicator(loading);
    progress->setObjectName(QStringLiteral("analytics_loading"));
    loadingLayout->addWidget(progress, 0, Qt::AlignCenter);
    // Added first, so this is page 0, the index showLoading switches to.
    m_body->addWidget(loading);
    m_dataPage->setObjectName(QStringLiteral("analytics_body"));
    m_dataPage->setWidgetResizable(true);
    m_dataPage->setFrameShape(QFrame::NoFrame);
    m_body->addWidget(m_dataPage);
    column->addWidget(m_body, 1);

    connect(m_refresh, &QToolButton::clicked, this, &AnalyticsScreenScaffoldBase::refresh);
    // A new filter is a new question: what was shown no longer answers it.
    m_filterChanges = m_container.listen(analyticsFilterProvider, [this](const PublishedAnalyticsFilter&) {
        m_held = false;
        // If the figures went to loading while m_held was still set, render left the old body up,
        // so the loading page is shown here. If they do so later, the cleared flag lets render
        // show it.
        if (isLoadingNow())
            showLoading();
    });
}

AnalyticsScreenScaffoldBase::~AnalyticsScreenScaffoldBase() = default;

QWidget* AnalyticsScreenScaffoldBase::dataView() const
{
    // The scroll area still holds its last body under a loading or error page, so the state
    // decides, not the widget's presence.
    return m_shown == Shown::data ? m_dataPage->widget() : nullptr;
}

void AnalyticsScreenScaffoldBase::refresh()
{
    // Set before the callback: invalidating the provider may bring the loading state at once, and
    // keepsShown must already be true by then.
    m_held = true;
    if (m_onRefresh)
        m_onRefresh();
}

void AnalyticsScreenScaffoldBase::fillPage(QWidget* page)
{
    // The page must not have a layout yet, since Qt refuses a second one. Adding this frame also
    // makes the page its parent.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
}

void AnalyticsScreenScaffoldBase::showLoading()
{
    m_held = false;
    m_shown = Shown::loading;
    m_body->setCurrentIndex(0);
}

void AnalyticsScreenScaffoldBase::showError(const std::exception_ptr& error)
{
    m_held = false;
    m_shown = Shown::error;
    // Each failure gets a new page with its own message. The old one is deleted later, not at
    // once, because the click on its retry button may still be running when the next error
    // arrives.
    if (m_errorPage) {
        m_body->removeWidget(m_errorPage);
        m_errorPage->deleteLater();
    }
    m_errorPage = new AnalyticsErrorView(
        error, [this] { refresh(); }, m_errorTitle, m_body);
    m_body->addWidget(m_errorPage);
    m_body->setCurrentWidget(m_errorPage);
    tabInReadingOrder(this);
}

// The scroll area moves a body into its viewport unless it is already a child of it, so building
// there spares the move.
QWidget* AnalyticsScreenScaffoldBase::bodyParent() const { return m_dataPage->viewport(); }

void AnalyticsScreenScaffoldBase::showData(QWidget* body)
{
    m_held = false;
    m_shown = Shown::data;
    // Deletes the body shown before (taken out first, it was styled again on its way out).
    m_dataPage->setWidget(body);
    m_body->setCurrentWidget(m_dataPage);
    // The header's buttons are given to the page after its body is made; what is shown comes in later.
    tabInReadingOrder(this);
}

} // namespace zantiro
