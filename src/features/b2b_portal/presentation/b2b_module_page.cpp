/*
 * Runs the portal bootstrap and shows its state as one of three views in a stacked layout:
 * progress, failure or the portal. The constructor installs the host hooks first, then
 * startBootstrap shows the progress view and waits for the answer. Success builds the portal if
 * there is none yet and shows it; failure goes to showFailure, whose error view can call
 * startBootstrap again.
 */
#include "features/b2b_portal/presentation/b2b_module_page.h"

#include "features/b2b_portal/presentation/b2b_embedded_app.h"
#include "features/b2b_portal/presentation/portal_views.h"

#include "core/network/api_constants.h"
#include "core/state/provider_container.h"
#include "features/b2b_portal/presentation/b2b_embedded_app.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/supplier/generate_b2b_purchase.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/b2b_portal/session/portal_bootstrap.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

B2BModulePage::B2BModulePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_stack(new QStackedLayout(this))
    , m_progress(new LoadingView)
{
    setObjectName(QStringLiteral("b2bModulePage"));
    applyPortalTheme(this);
    m_stack->addWidget(m_progress);
    installHostHooks(container, ApiConstants::baseUrl());
    // Captures the container and not the page, so the hook does not hang on this page's lifetime;
    // the container must outlive the hook.
    hostHooks().onGeneratePurchase = [&container](QWidget* context, const OrderDetail& order) {
        return generateB2BPurchase(context, container, order);
    };
    startBootstrap();
}

ErrorView* B2BModulePage::errorView() const { return static_cast<ErrorView*>(m_error.data()); }

B2BEmbeddedApp* B2BModulePage::portal() const { return static_cast<B2BEmbeddedApp*>(m_portal.data()); }

bool B2BModulePage::isLoading() const { return m_stack->currentWidget() == m_progress; }

void B2BModulePage::startBootstrap()
{
    m_stack->setCurrentWidget(m_progress);
    m_bootstrap.start(
        this, bootstrapPortal(m_container),
        [this] {
            // Built on the first success only: a later start that succeeds shows the same portal
            // again, with the state it had.
            if (!m_portal) {
                m_portal = new B2BEmbeddedApp(m_container);
                m_stack->addWidget(m_portal);
            }
            m_stack->setCurrentWidget(m_portal);
        },
        [this](const std::exception_ptr& error) { showFailure(error); });
}

void B2BModulePage::showFailure(const std::exception_ptr& error)
{
    // A second failed try swaps out the page of the first. deleteLater keeps the old page alive
    // until the event loop runs again, so a callback of its error view still on the stack can end.
    if (m_failurePage) {
        m_stack->removeWidget(m_failurePage);
        m_failurePage->deleteLater();
    }
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("b2bModuleFailure"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Espace fournisseurs"), {}, page));
    auto* view = new ErrorView(
        kFailure + QLatin1Char('\n') + bootstrapFailureText(error), [this] { startBootstrap(); }, page);
    m_error = view;
    column->addWidget(view, 1);
    m_failurePage = page;
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    m_error->setFocus();
}

} // namespace zantiro::b2b
