/*
 * Shows the orders as cards under a strip of status chips, drawing what the orders controller's
 * state says. Chip presses, scrolling and retry go to the controller's notifier, and its changes
 * come back through one subscription that queues a render. A render marks the chip, then fills the
 * area with a loading, error or empty view, or with the list. m_cards mirrors the rows already
 * built, so a later page only adds its new orders.
 */
#include "features/b2b_portal/presentation/orders_screen.h"

#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace zantiro::b2b {

const QList<std::optional<OrderStatus>>& OrdersScreen::chipStatuses()
{
    // An entry's position is its chip's id, and nullopt at 0 means no filter. Labels, presses and
    // the checked chip all go through this list, so reordering it moves the three together.
    static const QList<std::optional<OrderStatus>> statuses { std::nullopt, OrderStatus::pending,
        OrderStatus::confirmed, OrderStatus::delivered, OrderStatus::invoiced, OrderStatus::cancelled };
    return statuses;
}

QString OrdersScreen::cardTitle(const QString& orderId)
{
    // "3f9a1c20-77b1" gives "Commande 3f9a1c20…". A shorter id is kept whole and still gets the
    // ellipsis.
    return QStringLiteral("Commande ") + orderId.left(8) + QStringLiteral("…");
}

OrdersScreen::OrdersScreen(
    ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_push(std::move(push))
    , m_chips(new QButtonGroup(this))
    , m_area(new QStackedLayout)
    , m_list(new QScrollArea(this))
    , m_rows(nullptr)
    , m_progress(new QWidget)
{
    setObjectName(QStringLiteral("portalOrdersScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QStringList chipLabels;
    for (const std::optional<OrderStatus>& status : chipStatuses())
        chipLabels.append(status ? label(*status) : QStringLiteral("Toutes"));
    QScrollArea* strip = chipStrip(m_chips, chipLabels, 56, 8, this);
    // A press on the chip already chosen reloads too.
    connect(m_chips, &QButtonGroup::idClicked, this,
        [this](int id) { m_container.notifier(ordersControllerProvider)->setStatus(chipStatuses()[id]); });
    column->addWidget(strip);

    m_list->setObjectName(QStringLiteral("portalOrdersList"));
    // m_rows is null until this call and render uses it, so this has to come before the first
    // render.
    m_rows = setUpPagedList(m_list, m_progress, kLoadMoreDistance,
        [this] { m_container.notifier(ordersControllerProvider)->loadMore(); });
    m_area->addWidget(m_list);
    column->addLayout(m_area, 1);

    // Queuing keeps the views from being replaced while the controller is still notifying. With
    // this as the context, a queued render is dropped if the screen is destroyed first. Each
    // render reads the state afresh, so several queued in a row all draw the latest one.
    m_state = container.listen(ordersControllerProvider, [this](const OrdersState&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    render();
}

QList<QPushButton*> OrdersScreen::chips() const { return chipButtons(m_chips); }

QWidget* OrdersScreen::shownState() const { return m_area->currentWidget(); }

QWidget* OrdersScreen::card(const OrderSummary& order)
{
    // Copied because the press handler outlives the order reference, which comes from the state
    // local to render.
    const QString id = order.orderId;
    auto* card
        = new PortalCard([this, id] { m_push(PortalRouter::recordLocation(QStringLiteral("/orders"), id)); },
            m_list->widget());
    card->setAccessibleName(order.orderNumber);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QLabel(cardTitle(order.orderId), card);
    title->setObjectName(QStringLiteral("portalOrderTitle"));
    setRole(title, Role::emphasis);
    text->addWidget(title);
    // The name in the session's membership for the same supplier tenant wins; the order's own name
    // stays when none matches.
    QString supplier = order.supplierName;
    for (const Membership& membership : m_container.read(b2bSessionProvider).memberships) {
        if (membership.supplierTenantId == order.supplierTenantId) {
            supplier = membership.supplierName;
            break;
        }
    }
    auto* subtitle = new QLabel(shownField(supplier) + QStringLiteral(" · ")
            + QString::number(order.linesCount) + QStringLiteral(" ligne(s)"),
        card);
    subtitle->setObjectName(QStringLiteral("portalOrderSubtitle"));
    text->addWidget(subtitle);
    row->addLayout(text, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* badge
        = new PortalStatusBadge(label(order.status), QColor(statusColourHex(colour(order.status))), card);
    right->addWidget(badge, 0, Qt::AlignRight);
    auto* total = new QLabel(Fmt::money(order.totalTtc), card);
    total->setObjectName(QStringLiteral("portalOrderTotal"));
    setRole(total, Role::emphasis);
    // At the end of the row: left in Arabic.
    keepAlignedToLayout(total, Qt::AlignRight);
    right->addWidget(total);
    row->addLayout(right);
    return card;
}

void OrdersScreen::render()
{
    const OrdersState state = m_container.read(ordersControllerProvider);
    // No filter gives index 0, the "Toutes" chip; a status without a chip gives -1.
    checkChip(m_chips, int(chipStatuses().indexOf(state.status)));
    QWidget* view = nullptr;
    // The order of the tests matters: loading comes before the other two, and an error takes over
    // the area only when the state has no items. With items, the list stays up.
    if (state.loading)
        view = new LoadingView;
    else if (state.error && state.items.isEmpty())
        view = new ErrorView(
            state.error, [this] { m_container.notifier(ordersControllerProvider)->refresh(); });
    else if (state.items.isEmpty())
        view = new EmptyView(QStringLiteral("Aucune commande."), AppIcon::receipt);
    if (swapStateView(m_area, m_stateView, view))
        return;
    // Appended pages keep the cards already shown.
    if (state.items.size() < m_cards.size()
        || (!state.loadingMore && state.page == 0 && !m_cards.isEmpty())) {
        // Size alone cannot tell that a first page now holds other orders, so page 0 is rebuilt
        // unless its next page is being fetched. Both are emptied together because the size of
        // m_cards marks the next item to draw.
        m_rows->clear();
        m_cards.clear();
    }
    // With 20 cards kept and 40 items in the state, this builds items 20 to 39 only.
    for (qsizetype i = m_cards.size(); i < state.items.size(); ++i) {
        QWidget* added = card(state.items[i]);
        m_rows->append(added);
        m_cards.append(added);
    }
    m_rows->showMore(!state.isLast, state.loadingMore);
    showListView(m_area, m_list);
}

} // namespace zantiro::b2b
