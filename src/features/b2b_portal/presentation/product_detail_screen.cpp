/*
 * Shows one catalogue product as a scrolling page with an add button fixed under it. The product
 * and the selected supplier are read from the provider container, and a change in either queues a
 * call to render(), which swaps the body for an error, loading or product view and sets the state
 * of the bottom bar. productBody() builds the product view from a loaded record and keeps no link
 * to the screen. A click on the button reads both values again, puts the product in the cart,
 * reports success and then calls the back callback.
 */
#include "features/b2b_portal/presentation/product_detail_screen.h"

#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/product_card.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

// A quantity always with its decimal part: 1 is "1.0", 2.5 is "2.5".
QString quantityText(double quantity)
{
    // Fifteen significant digits hide binary noise, so 0.1 stays "0.1". A whole number comes out
    // bare, 1 as "1", and gets its ".0" below. A very large one comes out with an exponent, 1e15
    // as "1e+15", and is left as it is, since ".0" after an exponent would be no number.
    QString text = QString::number(quantity, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QLabel* valueLabel(const QString& text, QWidget* parent)
{
    auto* value = new QLabel(text, parent);
    setRole(value, Role::emphasis);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QWidget* productBody(const Product& product, PortalImageLoader* images)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("portalProductBody"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // Without a picture address no widget is added, so the name moves up to the top of the page.
    if (product.imageUrl)
        column->addWidget(new PortalImage(product.imageUrl, QSize(0, 200), 16, 64, images, page));
    auto* name = new QLabel(shownField(product.name), page);
    name->setObjectName(QStringLiteral("portalProductName"));
    setPortalText(name, PortalText::productName);
    name->setWordWrap(true);
    column->addWidget(name);
    auto* reference = new QLabel(product.reference, page);
    reference->setObjectName(QStringLiteral("portalMuted"));
    column->addWidget(reference);
    auto* badges = new QHBoxLayout;
    badges->addWidget(stockBadge(product.stockStatus, page));
    if (product.categoryName) {
        auto* category = new QLabel(*product.categoryName, page);
        category->setObjectName(QStringLiteral("portalCategoryChip"));
        badges->addWidget(category);
    }
    badges->addStretch(1);
    column->addLayout(badges);
    column->addSpacing(8);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("portalCard"));
    auto* rows = new QGridLayout(card);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setVerticalSpacing(10);
    int row = 0;
    // Captures row by reference and moves it on after each call, so a line that is skipped leaves
    // no gap in the grid. The value label is returned for callers that restyle it, as the
    // promotion price does.
    auto addRow = [&](const QString& label, const QString& value, const QString& name) {
        auto* key = new QLabel(label, card);
        rows->addWidget(key, row, 0);
        QLabel* shown = valueLabel(value, card);
        shown->setObjectName(name);
        rows->addWidget(shown, row, 1);
        ++row;
        return shown;
    };
    addRow(QStringLiteral("Prix HT"), Fmt::money(product.priceHt), QStringLiteral("portalPriceHt"));
    addRow(QStringLiteral("Prix TTC"), Fmt::money(product.priceTtc), QStringLiteral("portalPriceTtc"));
    if (showsPromotionPrice(product)) {
        QLabel* promo = addRow(QStringLiteral("Prix promo TTC"), Fmt::money(product.promotionPriceTtc),
            QStringLiteral("portalPromoPrice"));
        setPortalText(promo, PortalText::promotionPrice);
    }
    auto* divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("portalDivider"));
    // The divider spans both columns and takes a grid row of its own, hence the row++ here;
    // without it the unit line would land in the same cells.
    rows->addWidget(divider, row++, 0, 1, 2);
    addRow(QStringLiteral("Unité"), product.unit, QStringLiteral("portalUnit"));
    addRow(QStringLiteral("Qté min. commande"), quantityText(product.minOrderQty),
        QStringLiteral("portalMinQty"));
    if (product.packageQty)
        addRow(QStringLiteral("Conditionnement"), quantityText(*product.packageQty),
            QStringLiteral("portalPackageQty"));
    column->addWidget(card);
    if (product.description) {
        column->addSpacing(8);
        auto* heading = new QLabel(QStringLiteral("Description"), page);
        setPortalText(heading, PortalText::title);
        column->addWidget(heading);
        auto* text = new QLabel(*product.description, page);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    column->addStretch(1);
    // Set once the page has its layout and content, as QScrollArea expects. The scroll area then
    // owns the page, so deleting the returned widget frees the whole body.
    scroll->setWidget(page);
    return scroll;
}

} // namespace

// m_bottom must be declared before m_add in the class, because the button takes it as its parent
// while the members are being initialised. The container is kept by reference and has to outlive
// the screen.
ProductDetailScreen::ProductDetailScreen(
    ProviderContainer& container, QString productId, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_productId(std::move(productId))
    , m_back(std::move(back))
    , m_body(new QStackedLayout)
    , m_bottom(new QWidget(this))
    , m_add(new QPushButton(QStringLiteral("Ajouter au panier"), m_bottom))
{
    setObjectName(QStringLiteral("portalProductScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Produit"), m_back, this));
    column->addLayout(m_body, 1);
    m_bottom->setObjectName(QStringLiteral("portalBottomBar"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    auto* bottomRow = new QHBoxLayout(m_bottom);
    bottomRow->setContentsMargins(16, 8, 16, 8);
    m_add->setObjectName(QStringLiteral("portalFilledButton"));
    m_add->setIcon(MaterialIcons::icon(QStringLiteral("shopping_cart"), PortalColors::onPrimary));
    m_add->setCursor(Qt::PointingHandCursor);
    bottomRow->addWidget(m_add);
    column->addWidget(m_bottom);
    // Product and supplier are read at the click rather than captured, so the cart gets their
    // present values. If either is missing the click does nothing and the page stays open.
    connect(m_add, &QPushButton::clicked, this, [this] {
        const AsyncValue<Product> product = m_container.read(productProvider(m_productId));
        const std::optional<Membership> supplier = m_container.read(selectedSupplierProvider);
        if (!product.value() || !supplier)
            return;
        m_container.notifier(cartProvider)->add(supplier->supplierTenantId, *product.value());
        showSuccess(window(), product.value()->name + QStringLiteral(" ajouté au panier"));
        // Called last, because going back may close this page and nothing after it should touch
        // the members.
        m_back();
    });
    // The redraw is queued so that it runs from the event loop and not inside the container's
    // notification. With this screen as the context object, Qt drops a queued call whose screen
    // has been destroyed.
    m_product = container.listen(productProvider(m_productId), [this](const AsyncValue<Product>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    m_supplier = container.listen(selectedSupplierProvider, [this](const std::optional<Membership>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    // Draws the present state at once; the listeners above only queue later redraws.
    render();
}

QWidget* ProductDetailScreen::shownState() const { return m_body->currentWidget(); }

void ProductDetailScreen::render()
{
    const AsyncValue<Product> product = m_container.read(productProvider(m_productId));
    QWidget* view = nullptr;
    // A reload counts as loading even when an old error or value is still held, so pressing retry
    // replaces the error with the loading view. The last branch can dereference the value because
    // the one before it has taken the empty case.
    if (product.hasError() && !product.isLoading())
        view = new ErrorView(
            product.error(), [this] { m_container.invalidate(productProvider(m_productId)); });
    else if (product.isLoading() || !product.value())
        view = new LoadingView;
    else
        view = productBody(*product.value(), m_container.read(portalImageLoaderProvider).get());
    // QStackedLayout::removeWidget does not delete the widget, so each old view is also scheduled
    // for deletion. deleteLater lets a view whose own handler is still running, such as the error
    // view's retry, finish first.
    while (m_body->count() > 0) {
        QWidget* old = m_body->widget(0);
        m_body->removeWidget(old);
        old->deleteLater();
    }
    m_body->addWidget(view);
    m_body->setCurrentWidget(view);
    const bool loaded = product.value() && !product.isLoading() && !product.hasError();
    m_bottom->setVisible(loaded);
    // loaded is tested first and guards the dereference. An out-of-stock product keeps the bar
    // visible with the button off, and so does a missing supplier, while a product still loading
    // hides the whole bar.
    m_add->setEnabled(loaded && product.value()->stockStatus != StockStatus::outOfStock
        && m_container.read(selectedSupplierProvider).has_value());
}

} // namespace zantiro::b2b
