#include "features/analytics/presentation/pages/analytics_stock_page.h"

#include "common/widgets/choice_chip.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/elided_label.h"
#include "features/analytics/presentation/charts/analytics_chart_math.h"
#include "features/analytics/presentation/charts/chart_parts.h"
#include "features/analytics/presentation/public/analytics_charts.h"
#include "features/analytics/presentation/public/kpi_card.h"
#include "features/analytics/presentation/public/low_stock_card.h"
#include "features/analytics/presentation/widgets/analytics_error_view.h"
#include "features/analytics/presentation/widgets/analytics_kpi_grid.h"
#include "features/analytics/presentation/widgets/analytics_palette.h"
#include "features/analytics/presentation/widgets/analytics_screen_scaffold.h"
#include "features/analytics/presentation/widgets/analytics_section_card.h"
#include "features/analytics/presentation/widgets/export_menu_button.h"
#include "features/analytics/public/analytics_filter_notifier.h"
#include "features/analytics/public/analytics_format.h"
#include "features/analytics/public/providers.h"
#include "features/articles/public/providers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace zantiro {

namespace {

constexpr std::array kSegments { std::pair { "Dépôt", "by-warehouse" },
    std::pair { "Catégorie", "by-category" }, std::pair { "Marque", "by-brand" },
    std::pair { "Fournisseur", "by-supplier" } };
const QString kFirstSegment = QStringLiteral("by-warehouse");

QWidget* dimensionRow(const StockDimensionRow& row, double ratio, QWidget* parent)
{
    using F = AnalyticsFormat;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("analytics_dimension_row"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* label = new ElidedLabel(
        row.label.isEmpty() ? QStringLiteral("#") + QString::number(row.dimensionId) : row.label, box);
    label->setObjectName(QStringLiteral("analytics_dimension_label"));
    label->setTextStyle(13, QFont::DemiBold);
    label->setColor(analytics::kInk);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* value = new QLabel(F::money(row.stockValuePmp), box);
    value->setObjectName(QStringLiteral("analytics_dimension_value"));
    value->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(analytics::kInk.name()));
    top->addWidget(label, 1);
    top->addWidget(value);
    column->addLayout(top);
    column->addWidget(analytics::charts::thinBar(ratio, box));
    auto* caption = new QLabel(F::integer(row.numberOfArticles) + QStringLiteral(" articles · ")
            + F::qty(row.totalQuantity) + QStringLiteral(" u · ") + F::percent(row.sharePct),
        box);
    caption->setObjectName(QStringLiteral("analytics_dimension_caption"));
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(analytics::kSlate.name()));
    column->addWidget(caption);
    return box;
}

QLabel* centredText(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(60);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(analytics::kSlate.name()));
    return label;
}

// The figures of the products counts when they are in; nothing while they load or after a failure.
std::optional<qint64> present(ProviderContainer& container, const FutureProvider<qint64>& provider)
{
    const AsyncValue<qint64> state = container.read(provider);
    if (state.hasValue() && !state.isLoading())
        return *state.value();
    return std::nullopt;
}

// The stock tab's figures, and the alerts redrawn as the products' own counts come in.
class StockBody : public QWidget {
public:
    StockBody(ProviderContainer& container, const AnalyticsStockData& data, std::shared_ptr<QString> segment)
        : m_container(container)
        , m_data(data)
    {
        using F = AnalyticsFormat;
        setObjectName(QStringLiteral("analytics_stock_body"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 4, 0, 16);
        column->setSpacing(16);
        const StockSummary& s = data.summary;
        const QList<KpiCard::Content> tiles {
            { QStringLiteral("Valeur stock (PMP)"), F::money(s.stockValuePmp), QStringLiteral("inventory_2"),
                analytics::kBlue, std::nullopt,
                F::integer(s.numberOfArticles) + QStringLiteral(" articles") },
            { QStringLiteral("Valeur vente"), F::money(s.stockValueSale), QStringLiteral("storefront"),
                analytics::kGreen, std::nullopt, std::nullopt },
            { QStringLiteral("Quantité totale"), F::qty(s.totalQuantity), QStringLiteral("inventory"),
                analytics::kViolet, std::nullopt, std::nullopt },
            { QStringLiteral("Rotation"), F::qty(s.rotation), QStringLiteral("change_circle"),
                analytics::kAmber, std::nullopt,
                QStringLiteral("Entrées ") + F::qty(s.totalIn) + QStringLiteral(" · Sorties ")
                    + F::qty(s.totalOut) },
        };
        QList<QWidget*> cards;
        for (const KpiCard::Content& tile : tiles)
            cards.append(new KpiCard(tile));
        column->addWidget(new AnalyticsKpiGrid(cards, 200, this));

        auto* movements = new AnalyticsLineChart(data.movements.series,
            { QStringLiteral("Entrées"), analytics::kGreen, SeriesUnit::quantity },
            { QStringLiteral("Sorties"), QColor::fromRgba(0xFFEA580C), SeriesUnit::quantity });
        column->addWidget(new AnalyticsSectionCard(
            QStringLiteral("Mouvements (entrées / sorties)"), movements, nullptr, this));

        m_alerts = new QWidget;
        m_alertsLayout = new QVBoxLayout(m_alerts);
        m_alertsLayout->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new AnalyticsSectionCard(QStringLiteral("Alertes stock"), m_alerts, nullptr, this));

        m_tabs = new StockDimensionTabs(container, *segment);
        QObject::connect(m_tabs, &StockDimensionTabs::segmentChosen, this,
            [segment](const QString& chosen) { *segment = chosen; });
        column->addWidget(
            new AnalyticsSectionCard(QStringLiteral("Répartition du stock"), m_tabs, nullptr, this));
        column->addStretch(1);

        const auto redraw = [this](const auto&) { showAlerts(); };
        m_outOfStock = container.listen(outOfStockCountProvider, redraw);
        m_negative = container.listen(negativeStockCountProvider, redraw);
        showAlerts();
    }

    StockDimensionTabs* tabs() const { return m_tabs; }
    LowStockCard* card() const { return m_card; }

private:
    void showAlerts()
    {
        auto* card
            = new LowStockCard(m_data.summary, m_data.lowStock, present(m_container, outOfStockCountProvider),
                present(m_container, negativeStockCountProvider), m_alerts);
        if (m_card)
            m_card->deleteLater();
        m_alertsLayout->addWidget(card);
        m_card = card;
    }

    ProviderContainer& m_container;
    AnalyticsStockData m_data;
    QWidget* m_alerts;
    QVBoxLayout* m_alertsLayout;
    LowStockCard* m_card = nullptr;
    StockDimensionTabs* m_tabs;
    ProviderSubscription m_outOfStock;
    ProviderSubscription m_negative;
};

} // namespace

StockDimensionTabs::StockDimensionTabs(ProviderContainer& container, QString segment, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_segment(std::move(segment))
    , m_chips(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("analytics_stock_dimensions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    m_chips->setExclusive(true);
    for (const auto& [label, path] : kSegments) {
        auto* chip = new ChoiceChip(QString::fromUtf8(label), this);
        chip->setObjectName(QStringLiteral("analytics_stock_dimension_") + QLatin1String(path));
        chip->setChecked(m_segment == QLatin1String(path));
        m_chips->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, path] { choose(QString::fromLatin1(path)); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    m_list = new QVBoxLayout;
    m_list->setSpacing(4);
    column->addLayout(m_list);
    watch();
}

void StockDimensionTabs::choose(const QString& segment)
{
    if (ChoiceChip* c = chip(segment))
        c->setChecked(true);
    if (segment == m_segment)
        return;
    m_segment = segment;
    Q_EMIT segmentChosen(segment);
    watch();
}

ChoiceChip* StockDimensionTabs::chip(const QString& segment) const
{
    return findChild<ChoiceChip*>(QStringLiteral("analytics_stock_dimension_") + segment);
}

QStringList StockDimensionTabs::shownTexts() const
{
    QStringList out;
    if (!m_content)
        return out;
    if (const auto* text = qobject_cast<const QLabel*>(m_content))
        return { text->text() };
    for (const ElidedLabel* label :
        m_content->findChildren<ElidedLabel*>(QStringLiteral("analytics_dimension_label")))
        out.append(label->text());
    return out;
}

void StockDimensionTabs::watch()
{
    // The segment left is released with its subscription.
    m_subscription = m_container.listen(
        stockByDimensionProvider(m_segment),
        [this](const AsyncValue<QList<StockDimensionRow>>& state) { render(state); }, true);
}

void StockDimensionTabs::render(const AsyncValue<QList<StockDimensionRow>>& state)
{
    if (state.isLoading() && !state.hasValue() && !state.hasError()) {
        auto* spinner = new CircularProgressIndicator(this);
        spinner->setDiameter(28);
        show(Shown::loading, spinner);
        return;
    }
    if (state.isLoading())
        return; // a reload keeps what is shown
    if (state.hasError()) {
        show(Shown::error,
            centredText(QStringLiteral("Erreur : ") + AnalyticsErrorView::messageOf(state.error()),
                "analytics_dimension_error", this));
        return;
    }
    const QList<StockDimensionRow>& rows = *state.value();
    if (rows.isEmpty()) {
        show(Shown::empty,
            centredText(QStringLiteral("Aucune donnée sur la période"), "analytics_dimension_empty", this));
        return;
    }
    double largest = 0;
    for (const StockDimensionRow& row : rows)
        largest = std::max(largest, row.stockValuePmp);
    auto* list = new QWidget(this);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const StockDimensionRow& row : rows)
        column->addWidget(dimensionRow(row, analytics::charts::ratioOf(row.stockValuePmp, largest), list));
    show(Shown::rows, list);
}

void StockDimensionTabs::show(Shown shown, QWidget* content)
{
    m_shown = shown;
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    m_list->addWidget(content, 0, shown == Shown::loading ? Qt::AlignHCenter : Qt::Alignment());
}

AnalyticsStockPage::AnalyticsStockPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_segment(std::make_shared<QString>(kFirstSegment))
    , m_scaffold(new AnalyticsScreenScaffold<AnalyticsStockData>(
          container, analyticsStockProvider, QStringLiteral("Stock"),
          QStringLiteral("Impossible de charger le stock."),
          [this](const AnalyticsStockData& data) { return build(data); },
          new ExportMenuButton(container, QStringLiteral("low-stock"), QStringLiteral("Stock bas")), this))
{
    setObjectName(QStringLiteral("analytics_stock_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    // New figures for a new filter start again on the first dimension.
    m_filterChanges = container.listen(
        analyticsFilterProvider, [this](const PublishedAnalyticsFilter&) { *m_segment = kFirstSegment; });
}

AnalyticsStockPage::~AnalyticsStockPage() = default;

QWidget* AnalyticsStockPage::build(const AnalyticsStockData& data)
{
    return new StockBody(m_container, data, m_segment);
}

StockDimensionTabs* AnalyticsStockPage::dimensionTabs() const
{
    QWidget* body = m_scaffold->dataView();
    return body ? body->findChild<StockDimensionTabs*>() : nullptr;
}

LowStockCard* AnalyticsStockPage::lowStockCard() const
{
    QWidget* body = m_scaffold->dataView();
    return body ? static_cast<StockBody*>(body)->card() : nullptr;
}

} // namespace zantiro
