/*
 * Lists the account's supplier links as cards and makes a clicked active one the portal's selected
 * supplier. The links come from meProvider: the screen listens to it, and each notification queues
 * a render() that reads the current value and replaces the whole view with an error, loading,
 * empty or list state. A click travels the other way: the card's callback queues choose(), which
 * stores the selection and then navigates to the home. Both paths go through the event loop, so no
 * widget is torn down inside its own event or inside a provider's notification.
 */
#include "features/b2b_portal/presentation/suppliers_screen.h"

#include "common/widgets/refresh_action.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

QColor linkColour(LinkStatus status)
{
    return isHighlighted(status) ? QColor(statusColourHex(StatusColour::green)) : PortalColors::outline;
}

} // namespace

// The callback is kept only for an active link; otherwise the base class receives an empty
// function, so the card has nothing to call. The initializers read the parameter because the base
// is built before m_membership exists.
SupplierCard::SupplierCard(const Membership& membership, std::function<void()> choose, QWidget* parent)
    : PortalCard(
        membership.linkStatus == LinkStatus::active ? std::move(choose) : std::function<void()> {}, parent)
    , m_membership(membership)
    , m_badge(new PortalStatusBadge(label(membership.linkStatus), linkColour(membership.linkStatus), this))
{
    setAccessibleName(membership.supplierName);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* avatar = portalMaterialIcon(QStringLiteral("storefront"), 22, PortalColors::primary, this);
    avatar->setFixedSize(40, 40);
    avatar->setObjectName(QStringLiteral("portalSupplierAvatar"));
    row->addWidget(avatar, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new QLabel(membership.supplierName, this);
    name->setObjectName(QStringLiteral("portalSupplierCardName"));
    setRole(name, Role::emphasis);
    name->setWordWrap(true);
    text->addWidget(name);
    // A pending link with customer code "C12" gets two lines, the code and then the waiting
    // notice; an active link without a code gets none and the loop below adds nothing.
    if (membership.customerCode)
        m_details << QStringLiteral("Code client : ") + *membership.customerCode;
    // The test is "not active" rather than "pending", so LinkStatus::unknown shows the waiting
    // notice too.
    if (membership.linkStatus != LinkStatus::active)
        m_details << QStringLiteral("En attente de validation par le fournisseur");
    for (const QString& detail : std::as_const(m_details)) {
        auto* line = new QLabel(detail, this);
        line->setObjectName(QStringLiteral("portalMuted"));
        line->setWordWrap(true);
        text->addWidget(line);
    }
    row->addLayout(text, 1);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
}

QStringList SupplierCard::details() const { return m_details; }

// m_area has no parent until addLayout puts it in the column. Both m_area and m_refresh must be
// set up before render() runs, since it uses them unchecked.
SuppliersScreen::SuppliersScreen(ProviderContainer& container, std::function<void()> back,
    std::function<void(const QString&)> go, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_go(std::move(go))
    , m_area(new QStackedLayout)
    , m_refresh(nullptr)
{
    setObjectName(QStringLiteral("portalSuppliersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PortalAppBar(QStringLiteral("Mes fournisseurs"), std::move(back), this);
    // render() also disables the button during a load, but it runs later from the queue; this test
    // stops a second click made in between from restarting the request.
    m_refresh = installRefreshAction(this, [this] {
        if (!m_container.read(meProvider).isLoading())
            m_container.invalidate(meProvider);
    });
    bar->addAction(m_refresh);
    column->addWidget(bar);
    column->addLayout(m_area, 1);
    // Passing this as the context drops a queued render if the screen is destroyed first. Several
    // queued renders do no harm, as each one reads the value of its own moment.
    m_me = container.listen(meProvider, [this](const AsyncValue<QList<Membership>>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    // Drawn directly, so that a view exists before the event loop runs.
    render();
}

QWidget* SuppliersScreen::shownState() const { return m_area->currentWidget(); }

// Searches the current view only, so cards of a replaced list still waiting for deletion are not
// returned. The other states hold no cards and give an empty list.
QList<SupplierCard*> SuppliersScreen::cards() const
{
    return shownState() ? shownState()->findChildren<SupplierCard*>() : QList<SupplierCard*> {};
}

// The supplier is selected before navigating, so that the home opens with the choice already made.
void SuppliersScreen::choose(const QString& supplierTenantId)
{
    m_container.notifier(selectedSupplierProvider)->select(supplierTenantId);
    // Leaves this screen: nothing of it is touched after.
    m_go(QStringLiteral("/"));
}

void SuppliersScreen::render()
{
    const AsyncValue<QList<Membership>> value = m_container.read(meProvider);
    QWidget* view = nullptr;
    // An error counts only once loading has stopped. During a reload that still carries a value,
    // the list or the empty state stays on screen; without a value the loading view shows.
    if (value.hasError() && !value.isLoading()) {
        view = new ErrorView(value.error(), [this] { m_container.invalidate(meProvider); });
    } else if (!value.value()) {
        view = new LoadingView;
    } else if (value.value()->isEmpty()) {
        view = new EmptyView(
            QStringLiteral("Aucun fournisseur rattaché.\nDemandez un rattachement depuis votre compte."),
            AppIcon::store);
    } else {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("portalSuppliersList"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* rows = new QVBoxLayout(content);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(8);
        for (const Membership& membership : *value.value()) {
            // Copied for the click, which comes after render() has returned and its local value is
            // gone.
            const QString tenant = membership.supplierTenantId;
            rows->addWidget(new SupplierCard(
                membership,
                [this, tenant] {
                    // The card goes with this screen: leave its event first.
                    QMetaObject::invokeMethod(
                        this, [this, tenant] { choose(tenant); }, Qt::QueuedConnection);
                },
                content));
        }
        rows->addStretch(1);
        scroll->setWidget(content);
        view = scroll;
    }
    // Taking a widget out of the layout does not delete it, hence the explicit deleteLater().
    while (m_area->count() > 0) {
        QWidget* old = m_area->widget(0);
        m_area->removeWidget(old);
        old->deleteLater();
    }
    m_area->addWidget(view);
    m_area->setCurrentWidget(view);
    m_refresh->setEnabled(!value.isLoading());
}

} // namespace zantiro::b2b
