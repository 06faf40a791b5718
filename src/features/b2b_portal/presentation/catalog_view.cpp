/*
 * Draws one supplier's catalogue from the state of a controller kept in the provider container,
 * and sends the user's actions back to that controller. Typing, chips and scrolling change nothing
 * on screen by themselves: the controller's new state comes back through the subscription, and
 * render() redraws from it. Cards already built are kept as long as their ids still open the new
 * list, so a further page only adds to the end. The cart has its own subscription, which drives
 * the button at the bottom.
 */
#include "features/b2b_portal/presentation/catalog_view.h"

#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/catalog_controller.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/product_card.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

// The supplier is fixed for the life of the view, because its tenant id is the key of the provider
// listened to and of the controller called. Another supplier therefore needs another view.
CatalogView::CatalogView(ProviderContainer& container, Membership supplier,
    std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_supplier(std::move(supplier))
    , m_push(std::move(push))
    , m_search(new QLineEdit(this))
    , m_available(new QPushButton(QStringLiteral("Disponibles"), this))
    , m_promotions(new QPushButton(QStringLiteral("Promotions"), this))
    , m_seePromotions(new QPushButton(QStringLiteral("Voir promotions"), this))
    , m_area(new QStackedLayout)
    , m_list(new QScrollArea(this))
    , m_rows(nullptr)
    , m_progress(new QWidget)
    , m_cart(new QPushButton(this))
{
    setObjectName(QStringLiteral("portalCatalogView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SupplierSelector(container, this));

    auto* top = new QVBoxLayout;
    top->setContentsMargins(16, 4, 16, 8);
    top->setSpacing(8);
    m_search->setObjectName(QStringLiteral("portalCatalogSearch"));
    m_search->setPlaceholderText(QStringLiteral("Rechercher (nom, référence)"));
    m_search->setAccessibleName(QStringLiteral("Rechercher"));
    m_search->addAction(
        AppIcons::icon(AppIcon::search, PortalColors::onSurfaceVariant), QLineEdit::LeadingPosition);
    m_clear
        = m_search->addAction(MaterialIcons::icon(QStringLiteral("close"), PortalColors::onSurfaceVariant),
            QLineEdit::TrailingPosition);
    m_clear->setToolTip(QStringLiteral("Effacer"));
    connect(m_clear, &QAction::triggered, this, &CatalogView::clearSearch);
    connect(m_search, &QLineEdit::textEdited, this, &CatalogView::searchTyped);
    // textChanged also fires for setText() and clear(), which textEdited does not. The clear
    // action thus follows a text restored by render(), while the search itself is scheduled only
    // by real typing.
    connect(m_search, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    top->addWidget(m_search);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (QPushButton* chip : { m_available, m_promotions, m_seePromotions }) {
        chip->setObjectName(QStringLiteral("portalChip"));
        chip->setCursor(Qt::PointingHandCursor);
        chips->addWidget(chip);
    }
    m_available->setCheckable(true);
    m_promotions->setCheckable(true);
    m_seePromotions->setIcon(MaterialIcons::icon(QStringLiteral("card_giftcard"), PortalColors::primary));
    chips->addStretch(1);
    // The click has already flipped the chip when this runs; render() then sets it again from the
    // state, so the controller has the last word. setChecked() emits no clicked signal and cannot
    // loop back here.
    connect(m_available, &QPushButton::clicked, this, [this] { controller()->toggleAvailable(); });
    connect(m_promotions, &QPushButton::clicked, this, [this] { controller()->togglePromotions(); });
    connect(m_seePromotions, &QPushButton::clicked, this, [this] { m_push(QStringLiteral("/promotions")); });
    top->addLayout(chips);
    column->addLayout(top);

    m_list->setObjectName(QStringLiteral("portalCatalogList"));
    m_rows = setUpPagedList(m_list, m_progress, kLoadMoreDistance, [this] { controller()->loadMore(); });
    m_area->addWidget(m_list);
    column->addLayout(m_area, 1);

    m_cart->setObjectName(QStringLiteral("portalFilledButton"));
    m_cart->setIcon(MaterialIcons::icon(QStringLiteral("shopping_cart"), PortalColors::onPrimary));
    m_cart->setCursor(Qt::PointingHandCursor);
    connect(m_cart, &QPushButton::clicked, this, [this] { m_push(QStringLiteral("/cart")); });
    auto* cartRow = new QHBoxLayout;
    cartRow->setContentsMargins(16, 8, 16, 12);
    cartRow->addWidget(m_cart);
    column->addLayout(cartRow);

    m_state = container.listen(
        catalogControllerProvider(m_supplier.supplierTenantId), [this](const CatalogState&) { render(); });
    m_cartState = container.listen(cartProvider, [this](const CartState&) { renderCart(); });
    setTabOrder(m_search, m_available);
    setTabOrder(m_available, m_promotions);
    setTabOrder(m_promotions, m_seePromotions);
    // Must come before render(): an empty field emits no textChanged to hide the action, and
    // render() may put a kept search back, which has to make it visible again.
    m_clear->setVisible(false);
    render();
    renderCart();
}

// The scheduled call captures this, so it is cancelled before the members it would use are gone.
CatalogView::~CatalogView()
{
    if (m_pendingSearch)
        m_pendingSearch->cancel();
}

CatalogController* CatalogView::controller() const
{
    return m_container.notifier(catalogControllerProvider(m_supplier.supplierTenantId));
}

QWidget* CatalogView::shownState() const { return m_area->currentWidget(); }

// Restarts the wait at each edit. With "a" typed at 0 ms and "ab" at 200 ms, the first call is
// cancelled and "ab" alone is sent, at 600 ms.
void CatalogView::searchTyped(const QString& text)
{
    if (m_pendingSearch)
        m_pendingSearch->cancel();
    m_pendingSearch = m_container.read(schedulerProvider)
                          ->schedule(std::chrono::milliseconds(kSearchWaitMs), this,
                              [this, text] { controller()->setQuery(text); });
}

// The cancel comes first: a search still waiting would otherwise fire after the field was emptied
// and bring the old query back. clear() emits no textEdited, so the empty query is sent by hand.
void CatalogView::clearSearch()
{
    if (m_pendingSearch)
        m_pendingSearch->cancel();
    m_search->clear();
    controller()->setQuery(QString());
}

void CatalogView::render()
{
    const CatalogState state = m_container.read(catalogControllerProvider(m_supplier.supplierTenantId));
    m_available->setChecked(state.onlyAvailable);
    m_promotions->setChecked(state.onlyPromotions);
    // A non-null handle means the user has typed in this view. Without that test, deleting the
    // last letter would bring the old query back during the wait, since state.q changes only once
    // the call fires. The handle is not reset after firing, so a kept search is restored only
    // before the first edit.
    if (m_search->text().isEmpty() && !state.q.isEmpty() && !m_pendingSearch)
        m_search->setText(state.q); // the search kept from an earlier visit
    // A null view stands for the list. An error with products already loaded also ends there, so a
    // failed further page does not take the cards away.
    QWidget* view = nullptr;
    if (state.loading)
        view = new LoadingView;
    else if (state.error && state.items.isEmpty())
        view = new ErrorView(state.error, [this] { controller()->refresh(); });
    else if (state.items.isEmpty())
        view = new EmptyView(QStringLiteral("Aucun produit pour ces critères."), AppIcon::inventory);
    if (swapStateView(m_area, m_stateView, view))
        return;
    // The new list continues the old one when it starts with the same ids. With A, B shown, A, B,
    // C adds C alone; A, C differs at the second place and A is too short, so both rebuild. The
    // size test also keeps the loop inside state.items.
    bool appended = state.items.size() >= m_shownIds.size();
    for (qsizetype i = 0; appended && i < m_shownIds.size(); ++i)
        appended = state.items[i].productId == m_shownIds[i];
    if (appended)
        addCards(state, m_shownIds.size());
    else
        rebuildCards(state);
    m_rows->showMore(!state.isLast, state.loadingMore);
    showListView(m_area, m_list);
}

// Rows, cards and ids are emptied together, since render() and addCards() take the same index to
// mean the same product in each.
void CatalogView::rebuildCards(const CatalogState& state)
{
    m_rows->clear();
    m_cards.clear();
    m_shownIds.clear();
    m_list->verticalScrollBar()->setValue(0);
    addCards(state, 0);
}

void CatalogView::addCards(const CatalogState& state, qsizetype from)
{
    // A raw pointer without ownership: the loader has to live on in its provider while the cards
    // use it.
    PortalImageLoader* images = m_container.read(portalImageLoaderProvider).get();
    QWidget* content = m_list->widget();
    const QString tenant = m_supplier.supplierTenantId;
    for (qsizetype i = from; i < state.items.size(); ++i) {
        const Product& product = state.items[i];
        // The callbacks below run long after the state read by render() is gone, so id, tenant and
        // product are captured by value.
        const QString id = product.productId;
        auto* card = new ProductCard(
            product, images,
            [this, id] { m_push(PortalRouter::recordLocation(QStringLiteral("/product"), id)); },
            [this, tenant, product] {
                m_container.notifier(cartProvider)->add(tenant, product);
                showSuccess(this, product.name + QStringLiteral(" ajouté au panier"));
            },
            content);
        m_rows->append(card);
        m_cards.append(card);
        m_shownIds.append(id);
    }
}

void CatalogView::renderCart()
{
    const CartState cart = m_container.read(cartProvider);
    m_cart->setText(QStringLiteral("Voir le panier (%1)").arg(cart.count()));
    m_cart->setVisible(!cart.isEmpty());
}

} // namespace zantiro::b2b
