/*
 * Arranges the till's cart, product grid and sales history into the scan, catalogue and kiosk
 * views. Each view listens to the till's state and passes it, with the notifier's totals, to its
 * child widgets; the cart's controls call back into the notifier. The catalogue and kiosk views
 * are one class with different arguments, and leave the placing to a composition that puts grid
 * and cart side by side in the expanded mode and on two stacked pages otherwise.
 */
#include "features/pos/presentation/shell/pos_layout_views.h"
#include "features/app_context/public/providers.h"

#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/cart/pos_cart_panel.h"
#include "features/pos/presentation/cart/pos_cart_summary_bar.h"
#include "features/pos/presentation/entry/product_grid.h"
#include "features/pos/presentation/history/sales_history_sheet.h"
#include "features/pos/presentation/shortcuts/pos_intents.h"
#include "features/pos/state/pos_state_notifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zantiro {

namespace {

constexpr int kBackStripHeight = 52;

// The frame's own drawing is switched off and the theme's role styles the line, so the shape only
// chooses the fixed dimension: a width of 1 for VLine, a height of 1 for anything else.
QFrame* divider(QFrame::Shape shape, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    setRole(line, Role::divider);
    if (shape == QFrame::VLine)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

// The sector's step, or the retail one while there is no configuration. The cart actions call this
// at each press, so a configuration that arrives later applies without rebuilding them.
double quantityStep(const PosStateNotifier& notifier)
{
    const std::optional<SectorConfig>& config = notifier.state().cfg;
    return config ? config->qtyStep : SectorConfig::retail.qtyStep;
}

// What the cart panel's controls do in every layout; the scan layout adds its own below.
PosCartActions cartActions(PosStateNotifier* notifier, const PosContext& context)
{
    // Each refusal of the server reaches the cashier with its reason.
    const auto quantity = [notifier, context](const PosLine& line, double qty) {
        runTillOperation(notifier->setQty(line, qty), context, QStringLiteral("Quantité non modifiée : "));
    };
    // Plus and minus send the new quantity, not a difference: with a step of 0.5, a line at 2 asks
    // for 1.5 or 2.5. No lower bound is applied here, so a line at 0.5 asks setQty for 0. The
    // lambdas copy the context but hold the notifier as a bare pointer, so it must outlive them.
    return PosCartActions {
        .onDecrement = [notifier, quantity](
                           const PosLine& line) { quantity(line, line.quantity - quantityStep(*notifier)); },
        .onIncrement = [notifier, quantity](
                           const PosLine& line) { quantity(line, line.quantity + quantityStep(*notifier)); },
        .onEditLine =
            [notifier, context](const PosLine& line) {
                runTillOperation(
                    notifier->editLine(context, line), context, QStringLiteral("Ligne non modifiée : "));
            },
        .onDeleteLine =
            [notifier, context](const PosLine& line) {
                runTillOperation(
                    notifier->deleteLine(line), context, QStringLiteral("Ligne non supprimée : "));
            },
        .onEmptyCart =
            [notifier, context] {
                runTillOperation(notifier->emptyCart(), context, QStringLiteral("Panier non vidé : "));
            },
        .onPay =
            [notifier, context] {
                runTillOperation(notifier->pay(context), context, QStringLiteral("Paiement impossible : "));
            },
        .onEditCartDiscount =
            [notifier, context] {
                runTillOperation(
                    notifier->editCartDiscount(context), context, QStringLiteral("Remise non appliquée : "));
            },
    };
}

// Starts from the shared actions, so one added there reaches the scan layout too, then replaces
// onEmptyCart and sets three that cartActions leaves unset.
PosCartActions scanCartActions(PosStateNotifier* notifier, const PosContext& context)
{
    PosCartActions actions = cartActions(notifier, context);
    // The scan layout asks before emptying: the cart is the whole screen there.
    actions.onEmptyCart = [notifier, context] {
        runTillOperation(notifier->confirmEmptyCart(context), context, QStringLiteral("Panier non vidé : "));
    };
    actions.onSelectLine = [notifier](const PosLine& line) { notifier->selectLine(line); };
    actions.onQuickEditLine = [notifier](const PosLine& line) { notifier->prepareQuickAddFromLine(line); };
    actions.onCancelReturnMode = [notifier, context] {
        runTillOperation(notifier->cancelReturnMode(), context, QStringLiteral("Retour non annulé : "));
    };
    return actions;
}

} // namespace

// The arrangement is built once from the mode and not rebuilt by the other methods, so another
// mode needs a new composition. The expanded branch returns before the page stack and the summary
// bar are created, which is why the other methods test those pointers.
PosCatalogComposition::PosCatalogComposition(const PosLayoutSpec& spec, QWidget* catalog, QWidget* cartPanel,
    int catalogFlex, int cartFlex, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_catalog(catalog)
{
    if (spec.mode == PosLayoutMode::expanded) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* catalogSurface = new QWidget(this);
        catalogSurface->setObjectName(QStringLiteral("pos-catalog-surface"));
        auto* holder = new QVBoxLayout(catalogSurface);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(catalog);
        cartPanel->setObjectName(QStringLiteral("pos-cart-surface"));
        // The flexes are stretch factors: at 3 and 2 the catalogue gets about three fifths of the
        // width and the cart two fifths, as far as their size limits allow.
        row->addWidget(catalogSurface, catalogFlex);
        row->addWidget(divider(QFrame::VLine, this));
        row->addWidget(cartPanel, cartFlex);
        return;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_surfaces = new QStackedWidget(this);
    layout->addWidget(m_surfaces);

    auto* catalogSurface = new QWidget(m_surfaces);
    catalogSurface->setObjectName(QStringLiteral("pos-catalog-surface"));
    auto* catalogColumn = new QVBoxLayout(catalogSurface);
    catalogColumn->setContentsMargins(0, 0, 0, 0);
    catalogColumn->addWidget(catalog, 1);
    m_summary = new PosCartSummaryBar([this] { requestCart(); }, catalogSurface);
    catalogColumn->addWidget(m_summary);
    // The catalogue must be added first: show() counts on it being page 0 and the cart page 1.
    m_surfaces->addWidget(catalogSurface);

    auto* cartSurface = new QWidget(m_surfaces);
    cartSurface->setObjectName(QStringLiteral("pos-compact-cart-surface"));
    auto* cartColumn = new QVBoxLayout(cartSurface);
    cartColumn->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout();
    auto* back = new QPushButton(AppIcons::icon(AppIcon::back), QStringLiteral("Catalogue"), cartSurface);
    back->setObjectName(QStringLiteral("pos-back-to-catalog"));
    back->setFlat(true);
    back->setMinimumSize(48, 48);
    connect(back, &QPushButton::clicked, this, &PosCatalogComposition::showCatalog);
    strip->addWidget(back);
    strip->addStretch();
    auto* stripHolder = new QWidget(cartSurface);
    stripHolder->setFixedHeight(kBackStripHeight);
    stripHolder->setLayout(strip);
    cartColumn->addWidget(stripHolder);
    cartColumn->addWidget(cartPanel, 1);
    m_surfaces->addWidget(cartSurface);
}

void PosCatalogComposition::setInputs(const Inputs& inputs)
{
    m_inputs = inputs;
    m_catalog->setVisible(inputs.catalogShown);
    if (m_summary)
        m_summary->setValues(inputs.itemCount, inputs.totalText, inputs.validating);
    // A view that is not the active layout goes back to its catalogue, so returning to it does not
    // open on the cart. An active stacked view keeps its page, so a state change while the cart is
    // open leaves it open, even when the cart becomes empty.
    if (m_spec.mode == PosLayoutMode::expanded || !inputs.active)
        show(PosCompactSurface::catalog);
}

// What the summary bar triggers. With an empty cart, judged by the count last given to setInputs,
// the catalogue stays on screen.
void PosCatalogComposition::requestCart()
{
    if (m_inputs.itemCount != 0)
        show(PosCompactSurface::cart);
}

void PosCatalogComposition::showCatalog() { show(PosCompactSurface::catalog); }

void PosCatalogComposition::show(PosCompactSurface surface)
{
    m_surface = surface;
    if (m_surfaces)
        m_surfaces->setCurrentIndex(surface == PosCompactSurface::catalog ? 0 : 1);
}

PosScanView::PosScanView(
    ProviderContainer& container, const PosLayoutSpec& spec, PosContext context, QWidget* parent)
    : QWidget(parent)
    , m_notifier(container.notifier(posStateProvider))
    , m_cart(new PosCartPanel(spec, PosCartHost::scan, scanCartActions(m_notifier, context), this))
    , m_history(new SalesHistorySheet(
          *m_notifier, context,
          [&container] {
              // Looked up whenever the sheet calls this, not once at construction, so a change of
              // user counts. Without a loaded user the empty one is used.
              return container.read(currentUserProvider)
                  .valueOr(CurrentUser::empty())
                  .hasPermission(QStringLiteral("SALE_CANCEL"));
          },
          this))
{
    setObjectName(QStringLiteral("pos-scan-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(divider(QFrame::HLine, this));
    column->addWidget(m_cart, 1);
    column->addWidget(m_history, 1);
    // Listening starts last, once the cart and the history exist, since render uses both.
    m_subscription = container.listen(
        posStateProvider, [this](const PosState& state) { render(state); }, true);
    m_userSubscription = container.listen(
        currentUserProvider, [this](const AsyncValue<CurrentUser>&) { m_history->rightsChanged(); });
}

// Cart and history take turns in the same column, exactly one being visible. The cart receives the
// state even while hidden, so it is up to date when it returns.
void PosScanView::render(const PosState& state)
{
    m_history->setVisible(state.showSalesHistory);
    m_cart->setVisible(!state.showSalesHistory);
    m_cart->setState(state, m_notifier->subTotal(), m_notifier->total());
}

PosCatalogView::PosCatalogView(
    ProviderContainer& container, const PosLayoutSpec& spec, PosContext context, QWidget* parent)
    : PosCatalogView(container, spec, std::move(context), PosLayout::grid, 3, 2, parent)
{
}

// The served layout names the widget and lets render tell whether this view is the active one. The
// initialisers use one another, so the class must declare the notifier before the cart, and the
// grid and the cart before the composition.
PosCatalogView::PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, PosContext context,
    PosLayout served, int catalogFlex, int cartFlex, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_served(served)
    , m_notifier(container.notifier(posStateProvider))
    , m_grid(new ProductGrid(container, spec, this))
    , m_cart(new PosCartPanel(spec, PosCartHost::catalogue, cartActions(m_notifier, context), this))
    , m_composition(new PosCatalogComposition(spec, m_grid, m_cart, catalogFlex, cartFlex, this))
{
    setObjectName(
        served == PosLayout::grid ? QStringLiteral("pos-catalog-view") : QStringLiteral("pos-kiosk-view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_composition);
    m_subscription = container.listen(
        posStateProvider, [this](const PosState& state) { render(state); }, true);
}

void PosCatalogView::render(const PosState& state)
{
    const double total = m_notifier->total();
    m_cart->setState(state, m_notifier->subTotal(), total);
    // Folding counts only side by side. On stacked pages the catalogue stays, as hiding it would
    // leave its page with the summary bar alone.
    const bool folded = m_spec.mode == PosLayoutMode::expanded && state.catalogCollapsed;
    // The item count is the number of entries in the cart, not the sum of their quantities: a
    // single line of 5 units gives 1.
    m_composition->setInputs({ .catalogShown = !folded,
        .itemCount = static_cast<int>(state.cart.size()),
        .totalText = PosStateNotifier::p3(total),
        .active = state.layout == m_served,
        .validating = state.isSubmitting });
}

// Reverses the catalogue view's 3 to 2 split, so in the expanded mode the cart has the larger
// share.
PosKioskView::PosKioskView(
    ProviderContainer& container, const PosLayoutSpec& spec, PosContext context, QWidget* parent)
    : PosCatalogView(container, spec, std::move(context), PosLayout::kiosk, 2, 3, parent)
{
}

} // namespace zantiro
