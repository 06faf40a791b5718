#pragma once

#include "core/async/widget_task.h"
#include "features/real_estate/domain/real_estate_dashboard.h"
#include "features/real_estate/domain/real_estate_evolution_points.h"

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

// The six reads of one load, in the order they are asked.
struct DashboardBundle {
    RealEstateDashboard dashboard;
    RealEstateKpiDeltas deltas;
    QList<RealEstateCaEvolutionPoint> evolution;
    QList<RealEstateCaByProject> caByProject;
    QList<RealEstateCashForecastPoint> forecast;
    QList<RealEstateActivity> activity;
};

// The six reads started at once; fails with the first failure, once all six have ended.
QCoro::Task<DashboardBundle> loadDashboardBundle(std::shared_ptr<RealEstateRepository> repository);

// The projects with the highest estimated margins, at most five; equal margins keep the server's
// order.
QList<RealEstateProjectState> topMarginProjects(QList<RealEstateProjectState> states);

// The alert lines, in their order; none when nothing needs attention.
QStringList dashboardAlerts(const RealEstateDashboard& dashboard);

// One key figure: its title, the amount and, when the server gave one, the trend against last
// month; a neutral figure draws its trend in grey.
class RealEstateKpiCard : public QFrame {
    Q_OBJECT

public:
    struct Params {
        QString title {};
        QString value {};
        std::optional<double> delta {};
        bool neutral = false;
        QString explanation {}; // empty: none
    };
    RealEstateKpiCard(Params params, ProviderContainer& container, QWidget* parent = nullptr);

    const Params& params() const { return m_params; }
    // "↑ 4.8 % vs mois dernier" without its arrow; empty without a delta.
    QString trendText() const;
    QString trendColour() const;
    bool trendsUp() const { return m_params.delta && *m_params.delta >= 0; }
    QLabel* infoIcon() const { return m_info; }

private:
    Params m_params;
    QLabel* m_info = nullptr;
};

// A dot of its colour, the label and " : " in grey, the count in bold.
class MiniCount : public QWidget {
    Q_OBJECT

public:
    MiniCount(const QString& label, int count, const QColor& colour, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    int count() const { return m_count; }

private:
    QString m_label;
    int m_count;
};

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
    QWidget* buildCard(const QString& title, QWidget* content, QWidget* parent);
    QWidget* buildAlertsList(QWidget* parent);
    QWidget* buildTopMarginTable(QWidget* parent);
    QWidget* buildActivityTable(QWidget* parent);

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
