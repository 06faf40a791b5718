#pragma once

#include "features/finance/domain/models/finance_models.h"

#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zantiro {

class AppLocalizations;
class ColorBar;
class FinanceRepository;
class ProviderContainer;

// The server's verdict on the company's cash and supplier instruments, at the top of the finance
// overview: a band in the status's colours, what the check covers and, on demand, one tile per
// anomaly. It asks once when made and again only from its own "Réessayer": a refresh of the
// overview or another company leaves it as it is.
class FinancialHealthBanner final : public QWidget {
    Q_OBJECT

public:
    FinancialHealthBanner(ProviderContainer& container, qint64 companyId, QWidget* parent = nullptr);
    ~FinancialHealthBanner() override;

    bool isExpanded() const { return m_expanded; }
    bool isLoading() const { return m_loading; }

    static QString statusMessage(FinancialHealthStatus status, const AppLocalizations& texts);

private:
    void load();
    void render();
    void addHealth(const FinancialHealthModel& health);
    QWidget* tileFor(const FinancialAnomalyModel& anomaly, QWidget* parent);
    void onAnomalyTap(const FinancialAnomalyModel& anomaly);

    ProviderContainer& m_container;
    qint64 m_companyId;
    std::shared_ptr<FinanceRepository> m_repository;
    ColorBar* m_band; // its tint follows the health read
    QVBoxLayout* m_content;
    std::optional<FinancialHealthModel> m_health;
    bool m_loading = true;
    bool m_failed = false;
    bool m_expanded = false;
    int m_request = 0;
};

} // namespace zantiro
