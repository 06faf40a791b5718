#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace zantiro {

struct FinanceDashboardModel;

// "Contrôle": the system's cash beside the last count, so a gap shows at a glance, with the stock
// value, the estimated profit and what the partners are still owed. Reads the dashboard slice.
class FinanceControlTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceControlTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceControlTab() override;

    // Green only when the difference is exactly 0.
    static bool differenceIsNil(double difference) { return difference == 0.0; }

private:
    void render();
    void showFigures(const FinanceDashboardModel& dashboard);

    ProviderContainer& m_container;
    QStackedWidget* m_stack;
    QLabel* m_message;
    QWidget* m_cards;
    QVBoxLayout* m_rows;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
