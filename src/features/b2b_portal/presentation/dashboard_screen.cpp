/*
 * Shows the portal's home figures from one asynchronous dashboard value, read from the provider
 * container. A change of that value queues a render, which picks an error, a body or a loading
 * view, and puts it in place of the one before. The body is built from scratch each time, so no
 * widget in it has to be updated. Refreshing and retrying both work by invalidating the provider,
 * whose notifications lead back to the render.
 */
#include "features/b2b_portal/presentation/dashboard_screen.h"

#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/ui_locale.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_records.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

// The figure, its label and its colours are set here once; a changed value is shown by building a
// new card. An empty open callback is passed on to PortalCard for figures that lead nowhere.
StatCard::StatCard(const QString& label, const QString& value, const QString& icon,
    std::function<void()> open, bool warning, QWidget* parent)
    : PortalCard(std::move(open), parent)
    , m_label(new QLabel(label, this))
    , m_value(new QLabel(value, this))
    , m_warning(warning)
{
    // The accessible name is the label alone, so the card keeps the same name whatever its value.
    setAccessibleName(label);
    // The warning flag decides both the icon's colour here and the text style of the value below,
    // so the two agree.
    const QColor accent = warning ? PortalColors::error : PortalColors::primary;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(6);
    QLabel* glyph = portalMaterialIcon(icon, 24, accent, this);
    glyph->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    column->addWidget(glyph);
    m_value->setObjectName(QStringLiteral("portalStatValue"));
    m_value->setWordWrap(true);
    setPortalText(m_value, warning ? PortalText::keyValueAlert : PortalText::keyValue);
    column->addWidget(m_value);
    m_label->setObjectName(QStringLiteral("portalMuted"));
    m_label->setWordWrap(true);
    setPortalText(m_label, PortalText::keyLabel);
    column->addWidget(m_label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString StatCard::label() const { return m_label->text(); }

QString StatCard::value() const { return m_value->text(); }

// The order matters: the refresh button and the area must exist before the first render(), which
// enables the one and fills the other.
DashboardScreen::DashboardScreen(
    ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_push(std::move(push))
    , m_area(new QStackedLayout)
    , m_refresh(nullptr)
{
    setObjectName(QStringLiteral("portalDashboardScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_refresh = installRefreshAction(this, [this] {
        // A reload already under way is the one the user waits for.
        if (!m_container.read(dashboardProvider).isLoading())
            m_container.invalidate(dashboardProvider);
    });
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(16, 4, 16, 0);
    tools->addStretch(1);
    tools->addWidget(m_refresh);
    column->addLayout(tools);
    column->addLayout(m_area, 1);
    // Queued, because the change may be set off by a click inside the view that render() is about
    // to replace. With this as the context object, a call still waiting is dropped if the screen
    // is destroyed. Several queued calls do no harm, as each reads the value current at that
    // moment.
    m_value = container.listen(dashboardProvider, [this](const AsyncValue<Dashboard>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    // Draws the present state at once, without waiting for a change to be announced.
    render();
}

QWidget* DashboardScreen::shownState() const { return m_area->currentWidget(); }

// Searches the view on screen only, so the list is empty while the loading or error view is shown.
QList<StatCard*> DashboardScreen::statCards() const
{
    return shownState() ? shownState()->findChildren<StatCard*>() : QList<StatCard*> {};
}

namespace {

// StatCard is a PortalCard too and is found by the same search. It is given no portalRole here, so
// its role reads as an empty string and the comparison leaves it out.
QList<PortalCard*> cardsOf(QWidget* shown, const QString& role)
{
    QList<PortalCard*> cards;
    if (!shown)
        return cards;
    for (PortalCard* card : shown->findChildren<PortalCard*>()) {
        if (card->property("portalRole").toString() == role)
            cards.append(card);
    }
    return cards;
}

} // namespace

QList<PortalCard*> DashboardScreen::promotionCards() const
{
    return cardsOf(shownState(), QStringLiteral("promotion"));
}

QList<PortalCard*> DashboardScreen::orderCards() const
{
    return cardsOf(shownState(), QStringLiteral("order"));
}

// Picks one of three views. A settled error wins even over an older value; during a reload a
// value, if there is one, stays on screen; the loading view is left for the case with nothing to
// show.
void DashboardScreen::render()
{
    const AsyncValue<Dashboard> value = m_container.read(dashboardProvider);
    QWidget* view = nullptr;
    // An error whose reload is under way is not shown again: the loading view or the older body
    // takes its place until the answer comes.
    if (value.hasError() && !value.isLoading())
        view = new ErrorView(value.error(), [this] { m_container.invalidate(dashboardProvider); });
    else if (value.value())
        view = body(*value.value()); // kept on screen while a reload runs
    else
        view = new LoadingView;
    // Removing a widget from the layout does not delete it, hence the second step. deleteLater()
    // waits for the event loop, so a view whose own button led here is not destroyed while its
    // handler is still running. The area is then left with exactly one view, which shownState()
    // returns.
    while (m_area->count() > 0) {
        QWidget* old = m_area->widget(0);
        m_area->removeWidget(old);
        old->deleteLater();
    }
    m_area->addWidget(view);
    m_area->setCurrentWidget(view);
    // Made after the portal's bottom bar: Tab meets it where it stands, under the refresh button.
    tabInReadingOrder(this);
    // Goes grey during a load and comes back with the render that follows its end.
    m_refresh->setEnabled(!value.isLoading());
}

// Builds the whole scrolling page and returns it without a parent; render() hands it to the
// layout, which gives it one. The dashboard is borrowed for the length of the call, so callbacks
// that outlive it must copy what they need.
QWidget* DashboardScreen::body(const Dashboard& dashboard)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("portalDashboardBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(12);
    const QString currency = dashboard.currency;

    // The equal stretch gives both cards of a row the same share of the width, whatever the length
    // of their figures.
    auto pair = [&](StatCard* left, StatCard* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        column->addLayout(row);
    };
    // One after the other, so that the reading and tab order is the one shown.
    auto* suppliers = new StatCard(
        QStringLiteral("Fournisseurs"), QString::number(dashboard.suppliersCount),
        QStringLiteral("storefront"), [this] { m_push(QStringLiteral("/suppliers")); }, false, page);
    // Built in its own statement rather than inside the call to pair(): C++ leaves open which
    // argument is made first, and the order of creation is the order of the page's children.
    auto* pending = new StatCard(QStringLiteral("Commandes en attente"),
        QString::number(dashboard.pendingOrdersCount), QStringLiteral("timelapse"), {}, false, page);
    pair(suppliers, pending);
    auto* balance
        = new StatCard(QStringLiteral("Encours total"), Fmt::money(dashboard.currentBalanceTotal, currency),
            QStringLiteral("account_balance_wallet"), {}, false, page);
    // Turns to the warning colours as soon as something is overdue: 0 stays plain, 0.01 is already
    // an alert.
    auto* overdue = new StatCard(QStringLiteral("Échu"), Fmt::money(dashboard.overdueAmountTotal, currency),
        QStringLiteral("warning_amber"), {}, dashboard.overdueAmountTotal > 0, page);
    pair(balance, overdue);

    // Without promotions the section goes away, header included, whereas the orders section below
    // keeps its header and says that it is empty.
    if (!dashboard.activePromotions.isEmpty()) {
        column->addWidget(sectionHeader(
            QStringLiteral("Promotions actives"), [this] { m_push(QStringLiteral("/promotions")); }, page));
        // Takes the first ones in the order received. With five active promotions, three cards are
        // shown and the header's link leads to the page of promotions.
        for (qsizetype i = 0; i < dashboard.activePromotions.size() && i < kPromotionsShown; ++i) {
            const Promotion& promotion = dashboard.activePromotions[i];
            auto* card = new PortalCard({}, page);
            card->setAccessibleName(promotion.title);
            // The role is what promotionCards() looks for; a card without it would be left out of
            // that list.
            card->setProperty("portalRole", QStringLiteral("promotion"));
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(16, 10, 16, 10);
            row->setSpacing(12);
            row->addWidget(portalMaterialIcon(QStringLiteral("sell"), 24, PortalColors::primary, card));
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            auto* title = new QLabel(promotion.title, card);
            setRole(title, Role::emphasis);
            title->setWordWrap(true);
            text->addWidget(title);
            // The description may be missing or present but empty; in both cases no label is made,
            // so the title gets no blank line under it.
            if (promotion.description && !promotion.description->isEmpty()) {
                auto* description = new QLabel(*promotion.description, card);
                description->setObjectName(QStringLiteral("portalMuted"));
                description->setWordWrap(true);
                text->addWidget(description);
            }
            row->addLayout(text, 1);
            auto* count
                = new QLabel(QString::number(promotion.products.size()) + QStringLiteral(" réf."), card);
            count->setObjectName(QStringLiteral("portalPromotionCount"));
            row->addWidget(count);
            column->addWidget(card);
        }
    }

    column->addWidget(sectionHeader(QStringLiteral("Dernières commandes"), {}, page));
    if (dashboard.latestOrders.isEmpty()) {
        column->addWidget(new EmptyView(QStringLiteral("Aucune commande récente."), AppIcon::inbox, page));
    } else {
        for (qsizetype i = 0; i < dashboard.latestOrders.size() && i < kOrdersShown; ++i) {
            const OrderSummary& order = dashboard.latestOrders[i];
            // Copied for the click: order refers into the dashboard, which render() holds only
            // while it runs.
            const QString id = order.orderId;
            auto* card = new PortalCard(
                [this, id] { m_push(PortalRouter::recordLocation(QStringLiteral("/orders"), id)); }, page);
            card->setProperty("portalRole", QStringLiteral("order"));
            card->setAccessibleName(order.orderNumber);
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(16, 10, 16, 10);
            auto* text = new QVBoxLayout;
            text->setSpacing(2);
            auto* title = new QLabel(order.orderNumber, card);
            setRole(title, Role::emphasis);
            text->addWidget(title);
            auto* subtitle = new QLabel(
                shownField(order.supplierName) + QStringLiteral(" · ") + Fmt::date(order.createdAt), card);
            subtitle->setObjectName(QStringLiteral("portalMuted"));
            subtitle->setWordWrap(true);
            text->addWidget(subtitle);
            row->addLayout(text, 1);
            auto* right = new QVBoxLayout;
            right->setSpacing(4);
            right->addWidget(new PortalStatusBadge(
                                 label(order.status), QColor(statusColourHex(colour(order.status))), card),
                0, Qt::AlignRight);
            // The summary's total is written in the dashboard's currency, the one used for the
            // figures above.
            auto* total = new QLabel(Fmt::money(order.totalTtc, currency), card);
            total->setObjectName(QStringLiteral("portalOrderTotal"));
            setRole(total, Role::emphasis);
            // At the end of the row: left in Arabic.
            keepAlignedToLayout(total, Qt::AlignRight);
            right->addWidget(total);
            row->addLayout(right);
            column->addWidget(card);
        }
    }
    // Takes up the spare height, so a short page stays at the top instead of spreading its cards.
    column->addStretch(1);
    // The scroll area becomes the owner of the page, and of the cards with it. The page has its
    // layout by now, which QScrollArea needs in order to size it.
    scroll->setWidget(page);
    return scroll;
}

} // namespace zantiro::b2b
