/*
 * Holds the analytics tabs behind one section switcher and builds each page the first time its tab
 * is chosen. The tab table, the Tab enum, m_pages and the widget stack all share one index, so a
 * tab must have the same position in each. A choice in the switcher calls select(), which swaps an
 * empty placeholder for the real page if needed, then brings it to the front. A built page stays
 * in the stack, so returning to its tab finds it as it was left. Resizing only changes the layout
 * mode of the switcher.
 */
#include "features/analytics/presentation/public/analytics_shell.h"

#include "common/widgets/kit/adaptive_section_navigation.h"
#include "core/layout/app_layout_mode.h"
#include "features/analytics/presentation/pages/analytics_ai_page.h"
#include "features/analytics/presentation/pages/analytics_dashboard_page.h"
#include "features/analytics/presentation/pages/analytics_manufacturing_page.h"
#include "features/analytics/presentation/pages/analytics_partner_pages.h"
#include "features/analytics/presentation/pages/analytics_products_page.h"
#include "features/analytics/presentation/pages/analytics_stock_page.h"
#include "features/analytics/presentation/pages/analytics_trade_pages.h"
#include "features/analytics/presentation/pages/analytics_warehouses_page.h"

#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zantiro {

namespace {

// Label and icon name of each tab, in display order. Labels hold accents and are read as UTF-8,
// while the icon names are plain ASCII.
constexpr std::array kTabs { std::pair { "Tableau de bord", "dashboard" },
    std::pair { "Ventes", "shopping_cart_checkout" }, std::pair { "Achats", "local_shipping" },
    std::pair { "Stock", "inventory_2" }, std::pair { "Dépôts", "home_work" },
    std::pair { "Clients", "groups" }, std::pair { "Fournisseurs", "local_shipping" },
    std::pair { "Finance", "account_balance_wallet" }, std::pair { "Produits ABC", "pie_chart_outline" },
    std::pair { "Production", "precision_manufacturing" }, std::pair { "IA", "insights" } };

// Names the positions in kTabs: index 5 is "Clients" there and customers here. Adding or moving a
// tab means changing both, and buildPage() as well.
enum Tab {
    dashboard,
    sales,
    purchases,
    stock,
    warehouses,
    customers,
    suppliers,
    finance,
    products,
    manufacturing,
    ai
};

} // namespace

AnalyticsShell::AnalyticsShell(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("analytics_shell"));
    QList<AdaptiveSectionDestination> destinations;
    for (const auto& [label, icon] : kTabs)
        destinations.append({ QString::fromUtf8(label), QString::fromLatin1(icon) });
    // The switcher names itself by its layout; the holder keeps the section's own name.
    auto* holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("analytics_section_navigation"));
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The starting mode comes from the width at construction; resizeEvent() corrects it once the
    // shell gets its real size.
    m_navigation = new AdaptiveSectionNavigation(
        destinations, 0, [this](int index) { select(index); }, AppLayoutSpec::modeForWidth(width()),
        QStringLiteral("Section Analytics"), holder);
    holderLayout->addWidget(m_navigation);

    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        // A null entry marks a page not built yet. It is added together with its placeholder so
        // that both lists have the same length.
        m_pages.append(nullptr);
        m_stack->addWidget(new QWidget(m_stack)); // an empty box until the tab is chosen
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    column->addWidget(holder);
    column->addWidget(m_stack, 1);
    // Comes last because select() uses the pages, the stack and the navigation.
    select(0);
}

AnalyticsShell::~AnalyticsShell() = default;

QStringList AnalyticsShell::tabLabels()
{
    QStringList labels;
    for (const auto& tab : kTabs)
        labels.append(QString::fromUtf8(tab.first));
    return labels;
}

// An index outside the tabs is ignored and the current tab stays.
void AnalyticsShell::select(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_selected = index;
    if (!m_pages.at(index)) {
        QWidget* box = m_stack->widget(index);
        m_pages[index] = buildPage(index);
        // Inserting first pushes the placeholder to index + 1, and removing it brings the later
        // tabs back to their own index. For tab 3, the page takes 3, the box moves to 4, and tab 4
        // returns from 5 to 4.
        m_stack->insertWidget(index, m_pages.at(index));
        m_stack->removeWidget(box);
        // removeWidget() only takes the box out of the stack and does not delete it.
        box->deleteLater();
    }
    m_stack->setCurrentIndex(index);
    // Keeps the switcher right when select() was not called by it, as in the constructor.
    m_navigation->setSelectedIndex(index);
}

// Null for a tab not opened yet, and also for an index out of range.
QWidget* AnalyticsShell::page(int index) const { return m_pages.value(index); }

QWidget* AnalyticsShell::buildPage(int index)
{
    switch (Tab(index)) {
    case dashboard:
        return new AnalyticsDashboardPage(m_container, m_stack);
    case sales:
        return new AnalyticsSalesPage(m_container, m_stack);
    case purchases:
        return new AnalyticsPurchasesPage(m_container, m_stack);
    case stock:
        return new AnalyticsStockPage(m_container, m_stack);
    case warehouses:
        return new AnalyticsWarehousesPage(m_container, m_stack);
    case customers:
        return new AnalyticsCustomersPage(m_container, m_stack);
    case suppliers:
        return new AnalyticsSuppliersPage(m_container, m_stack);
    case finance:
        return new AnalyticsFinancePage(m_container, m_stack);
    case products:
        return new AnalyticsProductsPage(m_container, m_stack);
    case manufacturing:
        return new AnalyticsManufacturingPage(m_container, m_stack);
    case ai:
        return new AnalyticsAiPage(m_container, m_stack);
    }
    return nullptr;
}

void AnalyticsShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_navigation->setLayoutMode(AppLayoutSpec::modeForWidth(event->size().width()));
}

} // namespace zantiro
