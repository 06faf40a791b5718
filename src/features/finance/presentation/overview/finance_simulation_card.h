#pragma once

#include "core/state/provider_container.h"
#include "features/analytics/public/ref_item.h"
#include "features/finance/controllers/profitability_simulation_provider.h"

#include <QDate>
#include <QFrame>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QStackedWidget;

namespace zantiro {

// The lines the card writes for a simulation, in order; amounts in the section's money.
QStringList simulationLines(const ProfitabilitySimulation& simulation, bool warehouseChosen);

// "SIMULATION au coût actuel": the margin of the period at the cost basis and warehouse chosen,
// beside the realised one. A change of period, basis or warehouse asks for the matching simulation;
// a failed simulation or warehouse list says so in its place and the rest stays usable.
class FinanceSimulationCard final : public QFrame {
    Q_OBJECT

public:
    FinanceSimulationCard(ProviderContainer& container, QDate first, QDate last, QWidget* parent = nullptr);
    ~FinanceSimulationCard() override;

    void setPeriod(QDate first, QDate last);
    void setCostBasis(ProfitabilityCostBasis basis);
    void setWarehouse(std::optional<qint64> warehouseId);

    ProfitabilitySimulationRequest request() const;
    ProfitabilityCostBasis costBasis() const { return m_basis; }
    QComboBox* costBasisBox() const { return m_basisBox; }
    // None while the warehouses load or failed.
    QComboBox* warehouseBox() const;
    // The simulation's lines, or its loading or failure state in words.
    QStringList shownLines() const;

private:
    void watchSimulation();
    void renderSimulation(const AsyncValue<ProfitabilitySimulation>& state);
    void renderWarehouses(const AsyncValue<QList<RefItem>>& state);

    ProviderContainer& m_container;
    QDate m_first;
    QDate m_last;
    ProfitabilityCostBasis m_basis = ProfitabilityCostBasis::PMP;
    std::optional<qint64> m_warehouse;
    QComboBox* m_basisBox = nullptr;
    QStackedWidget* m_warehouses = nullptr;
    QComboBox* m_warehouseBox = nullptr;
    QLabel* m_warehouseProblem = nullptr;
    QStackedWidget* m_simulation = nullptr;
    QLabel* m_lines = nullptr;
    QLabel* m_simulationProblem = nullptr;
    ProviderSubscription m_simulationSubscription;
    ProviderSubscription m_warehouseSubscription;
};

} // namespace zantiro
