/*
 * Builds a product's card for the portal, with its stock badge and price also available as
 * separate widgets. The constructor reads the Product once and spreads it over an image, a text
 * column and an add button; of the product itself the card keeps the id. A click or a confirming
 * key on the card runs the open action, while the button runs the add action on its own.
 */
#include "features/b2b_portal/presentation/product_card.h"

#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/presentation/portal_image_loader.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_status.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

// The status gives the text directly and the colour in steps: status to colour, colour to hex, hex
// to QColor.
PortalStatusBadge* stockBadge(StockStatus status, QWidget* parent)
{
    auto* badge = new PortalStatusBadge(label(status), QColor(statusColourHex(colour(status))), parent);
    // Replaces the object name set by the badge's constructor, so style rules that select by name
    // must use this one.
    badge->setObjectName(QStringLiteral("portalStockBadge"));
    return badge;
}

QWidget* priceView(const Product& product, QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("portalPrice"));
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* price = new QLabel(view);
    price->setObjectName(QStringLiteral("portalPriceShown"));
    // With a regular price of 100 and a promotion price of 80, the 80 comes first in the price
    // style and the 100 follows in the wasPrice style. Otherwise the regular price stands alone.
    // Both amounts are the Ttc fields.
    if (showsPromotionPrice(product)) {
        price->setText(Fmt::money(product.promotionPriceTtc));
        setPortalText(price, PortalText::price);
        row->addWidget(price);
        auto* regular = new QLabel(Fmt::money(product.priceTtc), view);
        regular->setObjectName(QStringLiteral("portalPriceStruck"));
        setPortalText(regular, PortalText::wasPrice);
        row->addWidget(regular);
    } else {
        price->setText(Fmt::money(product.priceTtc));
        setRole(price, Role::strong);
        row->addWidget(price);
    }
    // Keeps the prices together at the left instead of spreading them over the width.
    row->addStretch(1);
    return view;
}

ProductCard::ProductCard(const Product& product, PortalImageLoader* images, std::function<void()> open,
    std::function<void()> add, QWidget* parent)
    : QFrame(parent)
    , m_productId(product.productId)
    , m_open(std::move(open))
    , m_add(new QToolButton(this))
{
    setObjectName(QStringLiteral("portalCard"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(product.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new PortalImage(product.imageUrl, QSize(64, 64), 10, 28, images, this), 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* name = new QLabel(shownField(product.name), this);
    name->setObjectName(QStringLiteral("portalProductName"));
    setRole(name, Role::emphasis);
    name->setWordWrap(true);
    // Two lines at most: a longer name is cut with an ellipsis.
    const QFontMetrics metrics(name->font());
    // Measured after setRole, so that a font set by the role counts. A line spacing of 18 gives 18
    // * 2 + 2 = 38.
    name->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
    // The whole name stays readable here when the label has no room for it.
    name->setToolTip(product.name);
    column->addWidget(name);
    auto* reference = new QLabel(product.reference, this);
    reference->setObjectName(QStringLiteral("portalMuted"));
    setPortalText(reference, PortalText::small);
    column->addWidget(reference);
    auto* badges = new QHBoxLayout;
    badges->setSpacing(6);
    badges->addWidget(stockBadge(product.stockStatus, this));
    // This flag decides the badge alone; the price shown depends on showsPromotionPrice, so
    // changing this condition leaves the price as it is.
    if (product.hasPromotion) {
        auto* promo = new PortalStatusBadge(QStringLiteral("Promo"), PortalColors::promotionPrice, this);
        promo->setObjectName(QStringLiteral("portalPromoBadge"));
        badges->addWidget(promo);
    }
    badges->addStretch(1);
    column->addLayout(badges);
    column->addWidget(priceView(product, this));
    // The text column takes the spare width, which holds the button at the right edge.
    row->addLayout(column, 1);

    m_add->setObjectName(QStringLiteral("portalTonalButton"));
    m_add->setIcon(MaterialIcons::icon(QStringLiteral("shopping_cart"), PortalColors::primary));
    m_add->setIconSize(QSize(22, 22));
    m_add->setFixedSize(40, 40);
    m_add->setToolTip(QStringLiteral("Ajouter au panier"));
    m_add->setAccessibleName(QStringLiteral("Ajouter au panier"));
    m_add->setCursor(Qt::PointingHandCursor);
    // Out of stock blocks adding only: the card itself can still be opened.
    m_add->setEnabled(product.stockStatus != StockStatus::outOfStock);
    // The add action must not be empty, as it is called without a test. The button handles its own
    // clicks, so adding does not also open the card.
    connect(m_add, &QToolButton::clicked, this, [add = std::move(add)] { add(); });
    row->addWidget(m_add, 0, Qt::AlignVCenter);
}

// The left button must be released inside the card, so dragging off it before letting go cancels
// the opening.
void ProductCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_open)
        m_open();
    QFrame::mouseReleaseEvent(event);
}

// Return, keypad Enter and Space open the card and stop there. Without an open action, these keys
// go to the base class like the others.
void ProductCard::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && m_open) {
        m_open();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace zantiro::b2b
