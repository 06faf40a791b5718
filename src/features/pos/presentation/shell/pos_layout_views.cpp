#include "features/pos/presentation/shell/pos_layout_views.h"

#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/pos/presentation/entry/product_grid.h"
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

QFrame* divider(QFrame::Shape shape, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::colors().divider.name()));
    if (shape == QFrame::VLine)
        line->setFixedWidth(1);
    else
        line->setFixedHeight(1);
    return line;
}

QString cartTotalText(PosStateNotifier& notifier) { return PosStateNotifier::p3(notifier.total()); }

} // namespace

PosCartPanelSlot::PosCartPanelSlot(const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_lines(new QVBoxLayout())
    , m_total(new QLabel(this))
{
    setObjectName(QStringLiteral("pos-cart-panel-slot-") + posLayoutModeName(spec.mode));
    auto* column = new QVBoxLayout(this);
    column->addLayout(m_lines);
    column->addStretch();
    m_total->setObjectName(QStringLiteral("pos-cart-panel-slot-total"));
    column->addWidget(m_total);
}

void PosCartPanelSlot::setState(const PosState& state, const QString& totalText)
{
    while (QLayoutItem* item = m_lines->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PosLine& line : state.cart)
        m_lines->addWidget(new QLabel(
            line.name.value_or(QString()) + QStringLiteral(" × ") + QString::number(line.quantity), this));
    m_total->setText(totalText);
}

QStringList PosCartPanelSlot::lineTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_lines->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(m_lines->itemAt(i)->widget()))
            texts.append(label->text());
    return texts;
}

PosCartSummarySlot::PosCartSummarySlot(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_button(new QPushButton(this))
{
    setObjectName(QStringLiteral("pos-cart-summary-slot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void PosCartSummarySlot::setSummary(int itemCount, const QString& totalText)
{
    m_button->setText(QStringLiteral("%1 · %2").arg(itemCount).arg(totalText));
}

SalesHistorySlot::SalesHistorySlot(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pos-sales-history-slot"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ventes caisse"), this), 0, Qt::AlignTop);
}

PosCatalogComposition::PosCatalogComposition(const PosLayoutSpec& spec, QWidget* catalog,
    PosCartPanelSlot* cartPanel, int catalogFlex, int cartFlex, QWidget* parent)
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
    m_summary = new PosCartSummarySlot([this] { requestCart(); }, catalogSurface);
    catalogColumn->addWidget(m_summary);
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
        m_summary->setSummary(inputs.itemCount, inputs.totalText);
    if (m_spec.mode == PosLayoutMode::expanded || !inputs.active)
        show(PosCompactSurface::catalog);
}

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

PosScanView::PosScanView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent)
    : QWidget(parent)
    , m_cart(new PosCartPanelSlot(spec, this))
    , m_history(new SalesHistorySlot(this))
{
    setObjectName(QStringLiteral("pos-scan-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(divider(QFrame::HLine, this));
    column->addWidget(m_cart, 1);
    column->addWidget(m_history, 1);
    PosStateNotifier* notifier = container.notifier(posStateProvider);
    m_subscription = container.listen(
        posStateProvider,
        [this, notifier](const PosState& state) {
            m_cart->setState(state, cartTotalText(*notifier));
            render(state);
        },
        true);
}

void PosScanView::render(const PosState& state)
{
    m_history->setVisible(state.showSalesHistory);
    m_cart->setVisible(!state.showSalesHistory);
}

PosCatalogView::PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent)
    : PosCatalogView(container, spec, PosLayout::grid, 3, 2, parent)
{
}

PosCatalogView::PosCatalogView(ProviderContainer& container, const PosLayoutSpec& spec, PosLayout served,
    int catalogFlex, int cartFlex, QWidget* parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_served(served)
    , m_grid(new ProductGrid(container, spec))
    , m_cart(new PosCartPanelSlot(spec))
    , m_composition(new PosCatalogComposition(spec, m_grid, m_cart, catalogFlex, cartFlex, this))
{
    setObjectName(
        served == PosLayout::grid ? QStringLiteral("pos-catalog-view") : QStringLiteral("pos-kiosk-view"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_composition);
    PosStateNotifier* notifier = container.notifier(posStateProvider);
    m_subscription = container.listen(
        posStateProvider,
        [this, notifier](const PosState& state) {
            const QString total = cartTotalText(*notifier);
            m_cart->setState(state, total);
            render(state, total);
        },
        true);
}

void PosCatalogView::render(const PosState& state, const QString& totalText)
{
    const bool folded = m_spec.mode == PosLayoutMode::expanded && state.catalogCollapsed;
    m_composition->setInputs({ .catalogShown = !folded,
        .itemCount = static_cast<int>(state.cart.size()),
        .totalText = totalText,
        .active = state.layout == m_served });
}

PosKioskView::PosKioskView(ProviderContainer& container, const PosLayoutSpec& spec, QWidget* parent)
    : PosCatalogView(container, spec, PosLayout::kiosk, 2, 3, parent)
{
}

} // namespace zantiro
