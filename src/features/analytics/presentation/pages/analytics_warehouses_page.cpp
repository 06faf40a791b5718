/*
 * Builds a page with one card of figures per warehouse, shown through a shared scaffold. The
 * constructor hands the scaffold the provider to read, the title, the failure message and the
 * static build function, which turns a list of rows into a plain column of cards. Each card is a
 * header with name and share above a wrapping set of metrics, all formatted from the one row. The
 * page itself holds no figures, so the card code depends on nothing but the row it is given.
 */
#include "features/analytics/presentation/pages/analytics_warehouses_page.h"

#include "common/widgets/generic_list/elided_label.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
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

// Stacks the value over its label in a box owned by parent. The caller places the box in a layout.
QWidget* metric(const QString& label, const QString& value, bool highlighted, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_warehouse_metric"));
    // A floor on the width, so that short values such as a single digit still take a regular share
    // of the wrapping row.
    box->setMinimumWidth(110);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(2);
    auto* shown = new QLabel(value, box);
    shown->setObjectName(QStringLiteral("analytics_metric_value"));
    setTextLook(shown, 14, QFont::Bold, highlighted ? analytics::kRed : analytics::kInk);
    // Carries the same flag as the colour, so the highlighted state can be read from the widget
    // without comparing colours.
    shown->setProperty("highlighted", highlighted);
    auto* name = new QLabel(label, box);
    name->setObjectName(QStringLiteral("analytics_metric_label"));
    setTextLook(name, 11, QFont::Normal, analytics::kSlate);
    column->addWidget(shown);
    column->addWidget(name);
    return box;
}

// Returns a card without a parent: the layout it is added to takes it over, as build does at once.
QWidget* warehouseCard(const WarehouseOverviewRow& row)
{
    using F = AnalyticsFormat;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("analytics_warehouse_card"));
    setRole(card, Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* icon = new QLabel(card);
    icon->setPixmap(MaterialIcons::icon(QStringLiteral("home_work"), analytics::kBlue).pixmap(22, 22));
    auto* name = new ElidedLabel(AnalyticsWarehousesPage::nameOf(row), card);
    name->setObjectName(QStringLiteral("analytics_warehouse_name"));
    name->setTextStyle(15, QFont::Bold);
    name->setColor(analytics::kInk);
    // With an ignored width hint a long name cannot widen the card. The stretch of 1 below gives
    // it the room left by the icon and the share, and it is elided there.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* share = new QLabel(F::percent(row.sharePct), card);
    share->setObjectName(QStringLiteral("analytics_warehouse_share"));
    // font() gives a copy, so the weight is changed on it and set back, which leaves the family
    // and size as they were.
    QFont bold = share->font();
    bold.setWeight(QFont::Bold);
    share->setFont(bold);
    setInk(share, analytics::kBlue);
    header->addWidget(icon);
    header->addWidget(name, 1);
    header->addWidget(share);
    column->addLayout(header);

    auto* metrics = new QWidget(card);
    auto* flow = new FlowLayout(metrics, 12);
    // The order of the calls below is the order on screen. The labels are narrow literals with
    // accents, hence the explicit UTF-8 conversion.
    const auto add = [&](const char* label, const QString& value, bool highlighted = false) {
        flow->addWidget(metric(QString::fromUtf8(label), value, highlighted, metrics));
    };
    add("Valeur PMP", F::money(row.stockValuePmp));
    add("Articles", F::integer(row.numberOfArticles));
    add("Quantité", F::qty(row.totalQuantity));
    add("Rotation", F::qty(row.rotation));
    // The one metric that can be highlighted: 0 stays in the ink colour, 1 or more turns red.
    add("Ruptures", F::integer(row.outOfStockCount), row.outOfStockCount > 0);
    add("Entrées", F::qty(row.totalIn));
    add("Sorties", F::qty(row.totalOut));
    add("Transferts +", F::qty(row.transfersInQty));
    add("Transferts -", F::qty(row.transfersOutQty));
    column->addWidget(metrics);
    return card;
}

} // namespace

// The scaffold is a child of the page and is kept through its base type, so the row type appears
// only in this initialiser.
AnalyticsWarehousesPage::AnalyticsWarehousesPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_scaffold(new AnalyticsScreenScaffold<QList<WarehouseOverviewRow>>(container,
          warehouseOverviewProvider, QStringLiteral("Dépôts"),
          QStringLiteral("Impossible de charger les dépôts."), &build, nullptr, this))
{
    setObjectName(QStringLiteral("analytics_warehouses_page"));
    m_scaffold->fillPage(this);
}

QString AnalyticsWarehousesPage::nameOf(const WarehouseOverviewRow& row)
{
    // The test is made on the text as shownField returns it, so a name that comes back empty gives
    // "Dépôt #7" for id 7.
    const QString name = shownField(row.warehouseName);
    return name.isEmpty() ? QStringLiteral("Dépôt #") + QString::number(row.warehouseId) : name;
}

QWidget* AnalyticsWarehousesPage::build(const QList<WarehouseOverviewRow>& rows)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 16);
    column->setSpacing(12);
    // No early return: with no rows the loop below adds nothing, and the stretch still keeps the
    // note's card at the top.
    if (rows.isEmpty()) {
        QLabel* empty = analytics::centredNote(QStringLiteral("Aucun dépôt sur la période"),
            QStringLiteral("analytics_warehouses_empty"), nullptr);
        column->addWidget(new AnalyticsSectionCard(QStringLiteral("Dépôts"), empty, nullptr, body));
    }
    for (const WarehouseOverviewRow& row : rows)
        column->addWidget(warehouseCard(row));
    // Takes up the spare height, so a few cards stay at the top at their own height instead of
    // spreading over the page.
    column->addStretch(1);
    return body;
}

} // namespace zantiro
