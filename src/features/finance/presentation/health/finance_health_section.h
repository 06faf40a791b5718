#pragma once

#include "core/state/provider_container.h"

#include <QWidget>

class QVBoxLayout;

namespace zantiro {

class FinancialHealthBanner;

// The head of the finance overview once the dashboard is known: the health banner for the
// dashboard's company, then the entry cards of the assistant (settings managers), of the gap
// analysis and of the root diagnostics (root). The banner is made once: a later dashboard of
// another company leaves it as it is.
class FinanceHealthSection final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceHealthSection(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceHealthSection() override;

    FinancialHealthBanner* banner() const { return m_banner; }

private:
    void render();

    ProviderContainer& m_container;
    QVBoxLayout* m_column;
    FinancialHealthBanner* m_banner = nullptr; // a child, made once
    QWidget* m_cards;
    QVBoxLayout* m_cardsColumn;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
