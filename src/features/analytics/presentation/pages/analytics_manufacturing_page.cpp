/*
 * Shows a ManufacturingSummary as five tiles above a card that splits the production cost. The
 * page holds no figures itself: it gives its scaffold the provider, the texts and the static
 * build(), which makes a new widget tree from the summary it is passed. Every amount is taken from
 * the summary and only formatted here, so the tiles and the cost rows cannot drift apart through
 * local arithmetic.
 */
#include "features/analytics/presentation/pages/analytics_manufacturing_page.h"

#include "common/widgets/kit/kit_style.h"
#include "core/theme/theme_roles.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/tab_body.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zantiro {

namespace {

// One line of the cost card: coloured dot, name, then amount at the far end. Emphasis changes only
// the font weight, from Medium to ExtraBold, and is used for the total; the text ink is the same
// in both cases, so the colour argument affects the dot alone.
QWidget* costRow(const QString& label, double amount, const QColor& color, bool emphasised, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("analytics_cost_row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    QWidget* dot = analytics::charts::swatch(color, QSize(10, 10), 5, row);
    const QFont::Weight weight = emphasised ? QFont::ExtraBold : QFont::Medium;
    auto* name = new QLabel(label, row);
    name->setObjectName(QStringLiteral("analytics_cost_label"));
    auto* value = new QLabel(AnalyticsFormat::money(amount), row);
    value->setObjectName(QStringLiteral("analytics_cost_amount"));
    // Each label's own font is copied and changed, so its family and size are kept and only the
    // weight differs.
    for (QLabel* text : { name, value }) {
        QFont font = text->font();
        font.setWeight(weight);
        text->setFont(font);
        setInk(text, analytics::kInk);
    }
    layout->addWidget(dot);
    // The free space between name and amount, so the name stays by its dot in either direction.
    layout->addWidget(name);
    layout->addStretch(1);
    layout->addWidget(value);
    return row;
}

} // namespace

// The null argument stands where other pages pass an export button; this page offers none.
AnalyticsManufacturingPage::AnalyticsManufacturingPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<ManufacturingSummary>(container, analyticsManufacturingProvider,
          QStringLiteral("Production"), QStringLiteral("Impossible de charger la production."), &build,
          nullptr, this))
{
    setObjectName(QStringLiteral("analytics_manufacturing_page"));
    m_scaffold->fillPage(this);
}

// Needs no page instance, as it is static and reads only the summary. The returned widget has no
// parent, so the caller has to give it one or delete it.
QWidget* AnalyticsManufacturingPage::build(const ManufacturingSummary& s)
{
    using F = AnalyticsFormat;
    auto* body = new QWidget;
    QVBoxLayout* column = analytics::tabColumn(body);
    // The yield is the summary's own percentage, and the line under it only quotes the two
    // quantities: 80 produced out of 100 reads as "80 / 100", whatever the percentage says. The
    // production cost comes from the same field as the total row further down, so the two show the
    // same amount.
    const QList<KpiCard::Content> tiles {
        { QStringLiteral("Ordres de fabrication"), F::integer(s.numberOfOrders),
            QStringLiteral("precision_manufacturing"), analytics::kBlue, std::nullopt,
            F::integer(s.numberOfDoneOrders) + QStringLiteral(" terminés") },
        { QStringLiteral("Rendement"), F::percent(s.yieldPct), QStringLiteral("speed"), analytics::kGreen,
            std::nullopt, F::qty(s.quantityProduced) + QStringLiteral(" / ") + F::qty(s.quantityToProduce) },
        { QStringLiteral("Déchets"), F::qty(s.wasteQty), QStringLiteral("delete_outline"), analytics::kRed,
            std::nullopt, std::nullopt },
        { QStringLiteral("Coût total production"), F::money(s.totalProductionCost),
            QStringLiteral("payments"), analytics::kViolet, std::nullopt, std::nullopt },
        { QStringLiteral("Coût unitaire moyen"), F::money(s.averageUnitCost), QStringLiteral("request_quote"),
            analytics::kAmber, std::nullopt, std::nullopt },
    };
    column->addWidget(AnalyticsKpiGrid::ofTiles(tiles, body));

    // Created without a parent because the section card receives it below; the rows are its
    // children and go with it.
    auto* costs = new QWidget;
    auto* rows = new QVBoxLayout(costs);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    rows->addWidget(costRow(QStringLiteral("Matière"), s.materialCost, analytics::kBlue, false, costs));
    rows->addWidget(costRow(QStringLiteral("Main d'œuvre"), s.laborCost, analytics::kGreen, false, costs));
    rows->addWidget(
        costRow(QStringLiteral("Frais généraux"), s.overheadCost, analytics::kAmber, false, costs));
    rows->addWidget(kit::divider(costs));
    // The server's total: the three lines are not added up here.
    rows->addWidget(costRow(QStringLiteral("Total"), s.totalProductionCost, analytics::kInk, true, costs));
    column->addWidget(
        new AnalyticsSectionCard(QStringLiteral("Décomposition des coûts"), costs, nullptr, body));
    // Takes the spare height, so the tiles and the card stay at the top of a tall page.
    column->addStretch(1);
    return body;
}

} // namespace zantiro
