/*
 * Shows what the margin of a period would be at another cost basis, for the whole company or one
 * warehouse. The setters store a changed value and call watchSimulation(), which replaces the
 * subscription with one for the new request(); its states then reach renderSimulation(). The
 * warehouse list has its own subscription, made once, as it depends on none of these choices. Both
 * parts show their state through a stack with loading, failure and ready pages.
 */
#include "features/finance/presentation/overview/finance_simulation_card.h"

#include "common/money/fixed_decimals.h"
#include "common/money/money3.h"
#include "core/theme/app_theme.h"
#include "features/analytics/public/analytics_reference_providers.h"
#include "features/finance/margin/margin_models.h"
#include "features/finance/presentation/finance_ui.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>

namespace zantiro {

namespace {

// These values are page indexes, so their order must stay that of the addWidget calls in
// stackOf().
enum Slot { loadingSlot, failedSlot, readySlot };

QProgressBar* thinBar(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // An empty range of 0 to 0 makes Qt show a busy bar instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    return bar;
}

// A fixed-height stack would keep the tallest page's height: each page asks its own.
class FittingStack final : public QStackedWidget {
public:
    using QStackedWidget::QStackedWidget;
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    // Overridden with the size hint, as the inherited minimum would still count the pages that are
    // not shown. A stack without a page gives an invalid size.
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
};

QStackedWidget* stackOf(QWidget* loading, QWidget* failed, QWidget* ready, QWidget* parent)
{
    auto* stack = new FittingStack(parent);
    stack->addWidget(loading);
    stack->addWidget(failed);
    stack->addWidget(ready);
    // The hints change with the page, so the parent layout has to be told to ask for them again.
    QObject::connect(stack, &QStackedWidget::currentChanged, stack, [stack] { stack->updateGeometry(); });
    return stack;
}

} // namespace

// Gives 8 lines, or 9 when there is a breakdown by basis. The gap is simulated minus realised:
// 1000 realised and 850 simulated give -150, so a negative gap means the simulation earns less.
// The applied basis "MIXED" is worded "mixtes"; another value is shown as received.
QStringList simulationLines(const ProfitabilitySimulation& s, bool warehouseChosen)
{
    const double realised = s.historical.realizedMarginHt;
    const double simulated = s.simulation.simulatedMarginHt;
    QStringList lines { QStringLiteral("Marge réalisée : ") + moneyTnd(realised),
        QStringLiteral("Simulation : ") + moneyTnd(simulated),
        QStringLiteral("Écart : ") + moneyTnd(simulated - realised),
        QStringLiteral("Base demandée : ") + s.requestedCostBasis,
        QStringLiteral("Bases réellement utilisées : ")
            + (s.appliedCostBasis == QLatin1String("MIXED") ? QStringLiteral("mixtes")
                                                            : s.appliedCostBasis) };
    // The shares share a single line, left out when there are none so that no blank line appears.
    if (!s.basisBreakdown.isEmpty()) {
        QStringList parts;
        for (auto it = s.basisBreakdown.cbegin(); it != s.basisBreakdown.cend(); ++it)
            parts << it.key() + QStringLiteral(" : ") + fixedDecimals(it.value(), 1) + QStringLiteral(" %");
        lines << parts.join(QStringLiteral(" · "));
    }
    // The first half tells what the user chose, the second the scope that the result itself
    // reports.
    lines << QStringLiteral("Périmètre : ")
            + (warehouseChosen ? QStringLiteral("Dépôt") : QStringLiteral("Global"))
            + QStringLiteral(" · Scope : ") + s.scope;
    lines << QStringLiteral("Couverture : ") + fixedDecimals(s.simulation.coverageRevenuePercent, 1)
            + QStringLiteral(" % du CA");
    lines << QStringLiteral("Articles non couverts : ") + QString::number(s.simulation.uncoveredProductCount);
    return lines;
}

FinanceSimulationCard::FinanceSimulationCard(
    ProviderContainer& container, QDate first, QDate last, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_first(first)
    , m_last(last)
{
    setObjectName(QStringLiteral("finance_simulation_card"));
    setRole(this, Role::notice);
    setTone(this, Tone::neutral);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("SIMULATION au coût actuel"), this);
    setRole(title, Role::strong);
    column->addWidget(title);

    m_basisBox = new QComboBox(this);
    m_basisBox->setFocusPolicy(Qt::StrongFocus);
    m_basisBox->setObjectName(QStringLiteral("simulation_cost_basis"));
    m_basisBox->setAccessibleName(QStringLiteral("Base de coût"));
    // Each entry carries its enum value as data, so a choice is found by value and does not depend
    // on the order of the list.
    for (const ProfitabilityCostBasis basis : allCostBases())
        m_basisBox->addItem(costBasisLabel(basis), int(basis));
    // activated fires only on a user's choice, so the setCurrentIndex() call in setCostBasis()
    // does not come back here.
    connect(m_basisBox, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            setCostBasis(ProfitabilityCostBasis(m_basisBox->itemData(index).toInt()));
    });
    column->addWidget(m_basisBox);

    // Created without a parent: the row below adopts it, and the stack then adopts the row.
    m_warehouseBox = new QComboBox;
    m_warehouseBox->setFocusPolicy(Qt::StrongFocus);
    m_warehouseBox->setObjectName(QStringLiteral("simulation_warehouse"));
    m_warehouseBox->setAccessibleName(QStringLiteral("Périmètre"));
    connect(m_warehouseBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_warehouseBox->itemData(index);
        // "Global" is added without data, so its invalid variant becomes nullopt. Validity is
        // tested rather than the number, so an id of 0 would still count as a warehouse.
        setWarehouse(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    auto* labelled = new QWidget;
    auto* labelledRow = new QHBoxLayout(labelled);
    labelledRow->setContentsMargins(0, 0, 0, 0);
    auto* scopeLabel = new QLabel(QStringLiteral("Périmètre"), labelled);
    scopeLabel->setBuddy(m_warehouseBox);
    labelledRow->addWidget(scopeLabel);
    labelledRow->addWidget(m_warehouseBox, 1);
    m_warehouseProblem = new QLabel(QStringLiteral("Dépôts indisponibles"));
    m_warehouseProblem->setObjectName(QStringLiteral("simulation_warehouses_failed"));
    m_warehouses = stackOf(thinBar(nullptr), m_warehouseProblem, labelled, this);
    column->addWidget(m_warehouses);

    m_lines = new QLabel;
    m_lines->setObjectName(QStringLiteral("simulation_lines"));
    m_lines->setWordWrap(true);
    m_lines->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_simulationProblem = new QLabel(QStringLiteral("Simulation indisponible."));
    m_simulationProblem->setObjectName(QStringLiteral("simulation_failed"));
    m_simulation = stackOf(thinBar(nullptr), m_simulationProblem, m_lines, this);
    column->addWidget(m_simulation);

    // Subscribing comes last because the callbacks write to the boxes and stacks built above.
    m_warehouseSubscription = m_container.listen(
        warehousesRefProvider, [this](const AsyncValue<QList<RefItem>>& state) { renderWarehouses(state); },
        true);
    watchSimulation();
}

FinanceSimulationCard::~FinanceSimulationCard() = default;

// Reads the current period, basis and warehouse, so a setter must store its value before it
// subscribes again.
ProfitabilitySimulationRequest FinanceSimulationCard::request() const
{
    const PeriodBounds bounds = PeriodBounds::of(m_first, m_last);
    return { bounds.from, bounds.to, m_basis, m_warehouse };
}

void FinanceSimulationCard::setPeriod(QDate first, QDate last)
{
    if (first == m_first && last == m_last)
        return;
    m_first = first;
    m_last = last;
    watchSimulation();
}

// The box is aligned before the early return, so a call from code also shows the basis when it is
// already the current one.
void FinanceSimulationCard::setCostBasis(ProfitabilityCostBasis basis)
{
    m_basisBox->setCurrentIndex(m_basisBox->findData(int(basis)));
    if (basis == m_basis)
        return;
    m_basis = basis;
    watchSimulation();
}

void FinanceSimulationCard::setWarehouse(std::optional<qint64> warehouseId)
{
    if (warehouseId == m_warehouse)
        return;
    m_warehouse = warehouseId;
    watchSimulation();
}

// Null while the list loads or has failed, so callers must check it.
QComboBox* FinanceSimulationCard::warehouseBox() const
{
    return m_warehouses->currentIndex() == readySlot ? m_warehouseBox : nullptr;
}

// Undoes the join made by renderSimulation(): one entry per line, the failure sentence alone, or
// an empty list while loading.
QStringList FinanceSimulationCard::shownLines() const
{
    switch (m_simulation->currentIndex()) {
    case readySlot:
        return m_lines->text().split(QLatin1Char('\n'));
    case failedSlot:
        return { m_simulationProblem->text() };
    default:
        return {};
    }
}

void FinanceSimulationCard::watchSimulation()
{
    if (!m_first.isValid() || !m_last.isValid()) {
        // Dropping the handle first means that no result for the former period can fill the hidden
        // card.
        m_simulationSubscription = {};
        hide();
        return;
    }
    show();
    // The request's instance is kept while this card listens; the previous one goes with its handle.
    m_simulationSubscription = m_container.listen(
        profitabilitySimulationProvider(request()),
        [this](const AsyncValue<ProfitabilitySimulation>& state) { renderSimulation(state); }, true);
}

void FinanceSimulationCard::renderSimulation(const AsyncValue<ProfitabilitySimulation>& state)
{
    // The error is tested first, so a state that also carries a value shows the failure. While a
    // reload runs, the bar replaces the old figures, and the missing value is ruled out before it
    // is dereferenced below.
    if (state.hasError()) {
        m_simulation->setCurrentIndex(failedSlot);
    } else if (state.isLoading() || !state.value()) {
        m_simulation->setCurrentIndex(loadingSlot);
    } else {
        m_lines->setText(simulationLines(*state.value(), m_warehouse.has_value()).join(QLatin1Char('\n')));
        m_simulation->setCurrentIndex(readySlot);
    }
}

void FinanceSimulationCard::renderWarehouses(const AsyncValue<QList<RefItem>>& state)
{
    if (state.hasError()) {
        m_warehouses->setCurrentIndex(failedSlot);
        return;
    }
    if (state.isLoading() || !state.value()) {
        m_warehouses->setCurrentIndex(loadingSlot);
        return;
    }
    // Refilling loses the selection, so it is restored from m_warehouse. With warehouses 4 and 7
    // listed after "Global", a chosen 7 gives index 2, and no choice gives 0.
    m_warehouseBox->clear();
    m_warehouseBox->addItem(QStringLiteral("Global"));
    for (const RefItem& item : *state.value())
        m_warehouseBox->addItem(item.label, item.id);
    const int chosen = m_warehouse ? m_warehouseBox->findData(*m_warehouse) : 0;
    m_warehouseBox->setCurrentIndex(std::max(chosen, 0));
    m_warehouses->setCurrentIndex(readySlot);
}

} // namespace zantiro
