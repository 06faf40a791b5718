#pragma once

#include "core/async/widget_task.h"
#include "features/payroll/domain/entities/payroll_run.h"
#include "features/payroll/domain/entities/payroll_run_summary.h"
#include "features/payroll/presentation/pages/payroll_runs_model.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QTableView;

namespace zantiro {

class PayrollRunRepository;
class ProviderContainer;

// The company's payroll at a glance: the server's totals over every run, then every run.
class PayrollDashboardPage : public QWidget {
    Q_OBJECT

public:
    explicit PayrollDashboardPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~PayrollDashboardPage() override;

    // Both requests again, together.
    void reload();

    QWidget* totals() const { return m_totals; }
    QTableView* runsTable() const { return m_table; }
    // The text shown in the place of the totals or of the runs ("Aucune paie.", a failure).
    QString totalsMessage() const;
    QString runsMessage() const;

    // The colour of a run's status chip, in the status column.
    static constexpr int kChipColorRole = PayrollRunsModel::kChipColorRole;

    // "1 234,500 TND": the fr_FR currency form with three decimals.
    static QString money(double amount);

private:
    void showSummary(const PayrollRunSummary& summary);
    void showSummaryFailure(const QString& message);
    void showRuns(const QList<PayrollRunRow>& runs);
    void showRunsFailure(const QString& message);

    ProviderContainer& m_container;
    std::shared_ptr<PayrollRunRepository> m_repository;
    LatestAnswer m_summaryLoad;
    LatestAnswer m_runsLoad;
    QStackedWidget* m_totalsStack = nullptr;
    QWidget* m_totalsProgress = nullptr;
    QWidget* m_totals = nullptr;
    QLabel* m_totalsMessage = nullptr;
    QStackedWidget* m_runsStack = nullptr;
    QWidget* m_runsProgress = nullptr;
    QTableView* m_table = nullptr;
    PayrollRunsModel* m_runs = nullptr;
    QLabel* m_runsMessage = nullptr;
};

} // namespace zantiro
