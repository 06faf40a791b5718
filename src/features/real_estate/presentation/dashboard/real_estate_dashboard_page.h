#pragma once

#include "core/async/widget_task.h"
#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"
#include "features/real_estate/presentation/dashboard/dashboard_bundle.h"
#include "features/real_estate/presentation/dashboard/dashboard_cards.h"

#include <QCoroTask>
#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;
class RealEstateRepository;

// The real-estate module across every project: key figures with their trends, counts, charts, the
// top five margins, alerts, activity, and the server's CSV and PDF of it.
class RealEstateDashboardPage : public QWidget {
    Q_OBJECT

public:
    enum class Load { loading, loaded, failed };

    explicit RealEstateDashboardPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~RealEstateDashboardPage() override;

    Load load() const { return m_load; }
    const std::optional<DashboardBundle>& bundle() const { return m_bundle; }
    // "Erreur : " and the failure's text form when the load failed.
    std::exception_ptr error() const { return m_error; }
    QString errorText() const;

    void reload();
    QCoro::Task<> exportCsv();
    QCoro::Task<> exportPdf();

private:
    void rebuild();
    QWidget* buildBody();
    QWidget* buildKpiRow(QWidget* parent);
    QWidget* buildCountsRow(QWidget* parent);

    ProviderContainer& m_container;
    std::shared_ptr<RealEstateRepository> m_repository;
    LatestAnswer m_loading;
    Load m_load = Load::loading;
    std::optional<DashboardBundle> m_bundle;
    std::exception_ptr m_error;
    QVBoxLayout* m_host = nullptr;
    QWidget* m_content = nullptr;
    QToolButton* m_refresh = nullptr;
};

} // namespace zantiro
