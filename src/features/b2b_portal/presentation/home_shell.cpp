/*
 * Holds the four tabs of the portal in a stacked widget and ties them to the bar of destinations
 * below and the title above. One index links a tab's page, its label, its icon and its button, and
 * setCurrentTab() moves the page, the button and the title together. The pages are all created
 * with the shell and only hidden when another is chosen, so they keep their state and their
 * subscriptions. The cart badge runs apart from the tabs, on a subscription of its own.
 */
#include "features/b2b_portal/presentation/home_shell.h"

#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/presentation/account_screen.h"
#include "features/b2b_portal/presentation/catalog_view.h"
#include "features/b2b_portal/presentation/dashboard_screen.h"
#include "features/b2b_portal/presentation/orders_screen.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/public/b2b_session.h"
#include "features/b2b_portal/public/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

// Outlined at rest, the same glyph in the primary colour when selected.
QIcon destinationIcon(const QString& name)
{
    // The On and Off pixmaps let Qt change the colour with the button's checked state, so no code
    // has to swap icons when the tab changes.
    QIcon icon;
    icon.addPixmap(
        MaterialIcons::icon(name, PortalColors::onSurfaceVariant).pixmap(24, 24), QIcon::Normal, QIcon::Off);
    icon.addPixmap(MaterialIcons::icon(name, PortalColors::primary).pixmap(24, 24), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

// push is copied into the member and not moved, because the parameter is used again below for the
// cart button and for two of the tabs.
HomeShell::HomeShell(ProviderContainer& container, std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_push(push)
    , m_bar(new PortalAppBar(kTabs.first(), {}, this))
    , m_cart(new QToolButton(this))
    , m_badge(new QLabel(m_cart))
    , m_tabs(new QStackedWidget(this))
    , m_destinations(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("portalHomeShell"));
    m_cart->setObjectName(QStringLiteral("portalCart"));
    m_cart->setIcon(MaterialIcons::icon(QStringLiteral("shopping_cart"), PortalColors::onSurface));
    m_cart->setIconSize(QSize(24, 24));
    m_cart->setAutoRaise(true);
    m_cart->setToolTip(QStringLiteral("Panier"));
    m_cart->setAccessibleName(QStringLiteral("Panier"));
    m_cart->setFixedSize(44, 44);
    m_cart->setCursor(Qt::PointingHandCursor);
    // The cart's line count, hidden while the cart is empty.
    m_badge->setObjectName(QStringLiteral("portalCartBadge"));
    // The badge is a child of the button and stands in no layout: it is placed by hand, towards
    // the top right of the 44 by 44 button, and moves along with it.
    m_badge->move(24, 4);
    m_badge->hide();
    connect(m_cart, &QToolButton::clicked, this, [push] { push(QStringLiteral("/cart")); });
    m_bar->addAction(m_cart);

    // The order of these four calls must match kTabs and the icons below: the position in the
    // stack is the tab's index. Swapping two of them would open the wrong page under a label.
    m_tabs->addWidget(new DashboardScreen(container, push));
    m_tabs->addWidget(catalogTab());
    m_tabs->addWidget(ordersTab());
    m_tabs->addWidget(new AccountScreen(container, push));

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("portalBottomBar"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(8, 4, 8, 4);
    const QStringList icons { QStringLiteral("dashboard"), QStringLiteral("inventory_2"),
        QStringLiteral("receipt_long"), QStringLiteral("person_outline") };
    for (int i = 0; i < kTabs.size(); ++i) {
        auto* button = new QToolButton(bottom);
        button->setObjectName(QStringLiteral("portalDestination"));
        button->setText(kTabs[i]);
        button->setIcon(destinationIcon(icons[i]));
        button->setIconSize(QSize(24, 24));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The id given here is the tab index that idClicked hands to setCurrentTab().
        m_destinations->addButton(button, i);
        row->addWidget(button);
    }
    // The stack shows its first page by default and the bar was given the first label, so checking
    // button 0 makes the three agree from the start.
    m_destinations->button(0)->setChecked(true);
    // idClicked reports clicks and not setChecked(), so setCurrentTab() can check a button without
    // being called again.
    connect(m_destinations, &QButtonGroup::idClicked, this, &HomeShell::setCurrentTab);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(bottom);

    m_cartState = container.listen(cartProvider, [this](const CartState&) { showCartCount(); });
    showCartCount();
}

// With 3 lines the badge reads "3" and the tooltip "Panier (3)"; with none the badge is hidden and
// the tooltip is plain.
void HomeShell::showCartCount()
{
    const int count = m_container.read(cartProvider).count();
    m_badge->setText(QString::number(count));
    // No layout resizes the badge, so it must fit itself to the new text, for instance from 9 to
    // 10.
    m_badge->adjustSize();
    m_badge->setVisible(count > 0);
    m_cart->setToolTip(count > 0 ? QStringLiteral("Panier (%1)").arg(count) : QStringLiteral("Panier"));
}

// The catalogue is built through a callback because it needs a supplier: RequireSupplier passes
// one in, and the view is made for that one.
QWidget* HomeShell::catalogTab()
{
    return new RequireSupplier(m_container, [this](const Membership& supplier) -> QWidget* {
        return new CatalogView(m_container, supplier, m_push);
    });
}

// The selector is added here, above the orders, while CatalogView brings its own.
QWidget* HomeShell::ordersTab()
{
    auto* tab = new QWidget;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SupplierSelector(m_container, tab));
    column->addWidget(new OrdersScreen(m_container, m_push, tab), 1);
    return tab;
}

int HomeShell::currentTab() const { return m_tabs->currentIndex(); }

// Accepts 0 to 3 and ignores the rest, such as the -1 of a group without a match; beyond that
// range button(index) would be null. The group is exclusive, so checking one button releases the
// previous one.
void HomeShell::setCurrentTab(int index)
{
    if (index < 0 || index >= kTabs.size())
        return;
    m_tabs->setCurrentIndex(index);
    m_destinations->button(index)->setChecked(true);
    m_bar->setTitle(kTabs[index]);
}

QString HomeShell::title() const { return m_bar->title(); }

QWidget* HomeShell::tab(int index) const { return m_tabs->widget(index); }

// Gives null for an index without a button, as the cast passes a null pointer through.
QToolButton* HomeShell::destination(int index) const
{
    return qobject_cast<QToolButton*>(m_destinations->button(index));
}

} // namespace zantiro::b2b
