/*
 * Builds three screens, for customers, suppliers and cash flows, each from one data object handed
 * over by its scaffold. The customer and supplier pages share rankedBody(), which puts tiles above
 * a ranked list, and differ in the amount they rank by and the row they draw. The finance page has
 * its own build(): tiles, a bar chart and a detail list, the last two both read from the same list
 * of payment modes. The build functions are static and return a widget without a parent, so they
 * depend on nothing but their argument, and whoever calls them takes charge of the result.
 */
#include "features/analytics/presentation/pages/analytics_partner_pages.h"

#include "common/widgets/generic_list/elided_label.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace zantiro {

namespace {

using F = AnalyticsFormat;

// The tiles, then the ranked rows in a card (the empty text in their place without rows); each
// row's bar is its amount over the largest of the list counted from 0.
template <class Row>
QWidget* rankedBody(const QList<KpiCard::Content>& tiles, const QString& title, const QList<Row>& rows,
    const QString& emptyText, const std::function<double(const Row&)>& amountOf,
    const std::function<QWidget*(const Row&, double ratio)>& rowOf)
{
    auto* body = new QWidget;
    QVBoxLayout* column = analytics::tabColumn(body);
    column->addWidget(AnalyticsKpiGrid::ofTiles(tiles, body));
    auto* list = new QWidget;
    QVBoxLayout* lines = analytics::boxColumn(list, 4);
    if (rows.isEmpty())
        lines->addWidget(analytics::centredNote(emptyText, QStringLiteral("analytics_ranked_empty"), list));
    // A first pass finds the largest amount, since every bar needs it before the first row is
    // made; the rows may therefore come in any order and are shown as received. With 400 and 100,
    // the bars get 1 and 0.25. Starting from 0 means a negative amount never becomes the
    // reference.
    double largest = 0;
    for (const Row& row : rows)
        largest = std::max(largest, amountOf(row));
    // The callback makes each row without a parent; adding it to the layout is what places it
    // under the list.
    for (const Row& row : rows)
        lines->addWidget(rowOf(row, analytics::charts::ratioOf(amountOf(row), largest)));
    column->addWidget(new AnalyticsSectionCard(title, list, nullptr, body));
    column->addStretch(1);
    return body;
}

// One payment mode: its name, what came in and went out, and the net in its own column.
QWidget* modeRow(const PaymentModeFlow& flow, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("analytics_mode_row"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(10);
    // The name is the part that gives way: it has the only stretch in the row and is elided when
    // space runs short, while the amounts keep their width.
    ElidedLabel* name = analytics::nameLabel(flow.label(), QStringLiteral("analytics_mode_label"), row);
    // The plus here and the minus below are fixed text, not taken from the sign of the amount. The
    // net carries no added sign and is told apart by its colour.
    QLabel* in = analytics::styledLabel(
        QStringLiteral("+") + F::money(flow.inAmount), analytics::kGreen, 12, 400, row);
    in->setObjectName(QStringLiteral("analytics_mode_in"));
    QLabel* out = analytics::styledLabel(
        QStringLiteral("-") + F::money(flow.outAmount), analytics::kRed, 12, 400, row);
    out->setObjectName(QStringLiteral("analytics_mode_out"));
    // The net is read from the flow, not worked out from the two amounts beside it. Its colour
    // follows the same rule as the cash-flow tile, so the two agree on what counts as negative.
    QLabel* net = analytics::styledLabel(
        F::money(flow.net), AnalyticsFinancePage::netColor(flow.net), 12.5, 700, row);
    net->setObjectName(QStringLiteral("analytics_mode_net"));
    // The column's width at least, more for a large figure: an amount is never cut.
    net->setMinimumWidth(90);
    // With the shared minimum width, right alignment lines the figures up from one row to the
    // next.
    net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(name, 1);
    line->addWidget(in);
    line->addWidget(out);
    line->addWidget(net);
    return row;
}

} // namespace

// The scaffold's data type, the provider and the parameter of build() have to agree: CustomersData
// here. The export button is created without a parent and handed to the scaffold.
AnalyticsCustomersPage::AnalyticsCustomersPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<CustomersData>(container, analyticsCustomersProvider,
          QStringLiteral("Clients"), QStringLiteral("Impossible de charger les clients."), &build,
          new ExportMenuButton(container, QStringLiteral("top-customers"), QStringLiteral("Top clients")),
          this))
{
    setObjectName(QStringLiteral("analytics_customers_page"));
    m_scaffold->fillPage(this);
}

// The second line of a tile gives context for its figure and may come from another field: new
// customers are shown with the inactive ones, active customers with the overall total. None of
// these tiles has a trend.
QList<KpiCard::Content> AnalyticsCustomersPage::tilesOf(const CustomersSummary& s)
{
    return {
        { QStringLiteral("Chiffre d'affaires"), F::money(s.revenue), QStringLiteral("payments"),
            analytics::kBlue, std::nullopt, std::nullopt },
        { QStringLiteral("Dette clients"), F::money(s.totalDebt), QStringLiteral("account_balance"),
            analytics::kRed, std::nullopt, std::nullopt },
        { QStringLiteral("Clients actifs"), F::integer(s.activeClients), QStringLiteral("groups"),
            analytics::kGreen, std::nullopt, F::integer(s.totalClients) + QStringLiteral(" au total") },
        { QStringLiteral("Nouveaux clients"), F::integer(s.newClients), QStringLiteral("person_add"),
            analytics::kViolet, std::nullopt, F::integer(s.inactiveClients) + QStringLiteral(" inactifs") },
        { QStringLiteral("Panier moyen"), F::money(s.averageBasket), QStringLiteral("shopping_bag"),
            analytics::kAmber, std::nullopt,
            F::qty(s.averagePurchasesPerActiveClient) + QStringLiteral(" achats/actif") },
    };
}

// Three purchases, the last on 5 March 2024, read as "3 achats · dette … · dernier 05/03/24". A
// customer without a last purchase simply lacks the final part.
QString AnalyticsCustomersPage::subtitleOf(const TopCustomerRow& row)
{
    QString text
        = F::integer(row.numberOfPurchases) + QStringLiteral(" achats · dette ") + F::money(row.debt);
    // Converted to local time before formatting, so a purchase made close to midnight shows the
    // user's day and not the UTC one.
    if (row.lastPurchase)
        text += QStringLiteral(" · dernier ")
            + row.lastPurchase->toLocalTime().toString(QStringLiteral("dd/MM/yy"));
    return text;
}

// The row type is written out because it cannot be deduced from lambdas passed as std::function
// parameters.
QWidget* AnalyticsCustomersPage::build(const CustomersData& data)
{
    return rankedBody<TopCustomerRow>(
        tilesOf(data.summary), QStringLiteral("Top clients"), data.topCustomers,
        QStringLiteral("Aucun client"), [](const TopCustomerRow& row) { return row.revenue; },
        [](const TopCustomerRow& row, double ratio) -> QWidget* {
            // The share and the bar measure different things: the share comes with the row, while
            // the ratio compares it with the largest row. A leading customer with 20 % of the
            // revenue still gets a full bar.
            return new AnalyticsRankRow(analytics::labelOrId(row.label, row.clientId), row.revenue,
                row.sharePct, subtitleOf(row), ratio);
        });
}

AnalyticsSuppliersPage::AnalyticsSuppliersPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<SuppliersData>(container, analyticsSuppliersProvider,
          QStringLiteral("Fournisseurs"), QStringLiteral("Impossible de charger les fournisseurs."), &build,
          new ExportMenuButton(
              container, QStringLiteral("top-suppliers"), QStringLiteral("Top fournisseurs")),
          this))
{
    setObjectName(QStringLiteral("analytics_suppliers_page"));
    m_scaffold->fillPage(this);
}

// Debt is red here as on the customer page, and the five tiles keep the same sequence of colours,
// so a change to one list is worth repeating in the other.
QList<KpiCard::Content> AnalyticsSuppliersPage::tilesOf(const SuppliersSummary& s)
{
    return {
        { QStringLiteral("Total achats HT"), F::money(s.totalPurchaseHt), QStringLiteral("payments"),
            analytics::kBlue, std::nullopt, std::nullopt },
        { QStringLiteral("Dette fournisseurs"), F::money(s.totalDebt), QStringLiteral("account_balance"),
            analytics::kRed, std::nullopt, std::nullopt },
        { QStringLiteral("Fournisseurs actifs"), F::integer(s.numberOfActiveSuppliers),
            QStringLiteral("local_shipping"), analytics::kGreen, std::nullopt,
            F::integer(s.suppliersWithPurchases) + QStringLiteral(" avec achats") },
        { QStringLiteral("Réceptions"), F::integer(s.numberOfReceipts), QStringLiteral("receipt_long"),
            analytics::kViolet, std::nullopt, F::integer(s.numberOfOrders) + QStringLiteral(" commandes") },
        { QStringLiteral("Achat moyen / fourn."), F::money(s.averagePurchasePerSupplier),
            QStringLiteral("bar_chart"), analytics::kAmber, std::nullopt, std::nullopt },
    };
}

// Same path as the customer list, ranked by purchases before tax. The amount given for the ratio
// and the one given to the row have to stay the same field, or the bar would no longer match the
// figure printed with it.
QWidget* AnalyticsSuppliersPage::build(const SuppliersData& data)
{
    return rankedBody<TopSupplierRow>(
        tilesOf(data.summary), QStringLiteral("Top fournisseurs"), data.topSuppliers,
        QStringLiteral("Aucun fournisseur"), [](const TopSupplierRow& row) { return row.totalPurchaseHt; },
        [](const TopSupplierRow& row, double ratio) -> QWidget* {
            const QString subtitle = F::integer(row.numberOfReceipts) + QStringLiteral(" réceptions · dette ")
                + F::money(row.debt);
            return new AnalyticsRankRow(analytics::labelOrId(row.label, row.supplierId), row.totalPurchaseHt,
                row.sharePct, subtitle, ratio);
        });
}

// No export is offered here, hence the null in the button's place.
AnalyticsFinancePage::AnalyticsFinancePage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<FinanceFlows>(container, analyticsFinanceProvider,
          QStringLiteral("Finance"), QStringLiteral("Impossible de charger la trésorerie."), &build, nullptr,
          this))
{
    setObjectName(QStringLiteral("analytics_finance_page"));
    m_scaffold->fillPage(this);
}

// Zero counts as positive and is green; only a net below 0 turns red.
QColor AnalyticsFinancePage::netColor(double net) { return net >= 0 ? analytics::kGreen : analytics::kRed; }

// Only money in and money out have a trend. The net tile has a colour that depends on its value,
// while the other two are fixed.
QList<KpiCard::Content> AnalyticsFinancePage::tilesOf(const FinanceFlows& f)
{
    return {
        { QStringLiteral("Encaissements"), F::money(f.totalIn), QStringLiteral("call_received"),
            analytics::kGreen, f.inTrend, std::nullopt },
        { QStringLiteral("Décaissements"), F::money(f.totalOut), QStringLiteral("call_made"), analytics::kRed,
            f.outTrend, std::nullopt },
        { QStringLiteral("Cash-flow net"), F::money(f.netCashFlow), QStringLiteral("account_balance_wallet"),
            netColor(f.netCashFlow), std::nullopt, std::nullopt },
    };
}

QWidget* AnalyticsFinancePage::build(const FinanceFlows& flows)
{
    auto* body = new QWidget;
    QVBoxLayout* column = analytics::tabColumn(body);
    column->addWidget(AnalyticsKpiGrid::ofTiles(tilesOf(flows), body));

    // One group per payment mode, with money in first and money out second. The legend below
    // repeats the colours by hand in the same order, so both places have to change together.
    QList<BarGroup> groups;
    for (const PaymentModeFlow& flow : flows.byMode)
        groups.append(
            { flow.label(), { { analytics::kGreen, flow.inAmount }, { analytics::kRed, flow.outAmount } } });
    auto* chart = new AnalyticsBarChart(groups,
        { { analytics::kGreen, QStringLiteral("Encaissé") },
            { analytics::kRed, QStringLiteral("Décaissé") } });
    column->addWidget(
        new AnalyticsSectionCard(QStringLiteral("Flux par mode de paiement"), chart, nullptr, body));

    auto* modes = new QWidget;
    QVBoxLayout* rows = analytics::boxColumn(modes, 0);
    // Only the detail card explains an empty period. The chart card is still built, with no
    // groups, so the page keeps its two cards.
    if (flows.byMode.isEmpty())
        rows->addWidget(analytics::centredNote(
            QStringLiteral("Aucun flux sur la période"), QStringLiteral("analytics_modes_empty"), modes));
    // Walks the same list in the same order as the chart groups, so a mode has the same rank in
    // both cards.
    for (const PaymentModeFlow& flow : flows.byMode)
        rows->addWidget(modeRow(flow, modes));
    column->addWidget(new AnalyticsSectionCard(QStringLiteral("Détail par mode"), modes, nullptr, body));
    column->addStretch(1);
    return body;
}

} // namespace zantiro
