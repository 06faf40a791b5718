#pragma once

#include "core/state/provider_container.h"
#include "features/finance/domain/models/finance_models.h"
#include "features/finance/presentation/finance_form_dialog.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zantiro {

class CustomFormTextFieldForm;
class FinanceCardList;
class FinanceController;

// A box 220 wide with a label and its amount in bold; the highlighted one tinted with the primary
// colour.
class MiniSummaryCard final : public QFrame {
    Q_OBJECT

public:
    MiniSummaryCard(const QString& label, bool highlighted, QWidget* parent = nullptr);

    void setAmount(const QString& amount);
    QString label() const;
    QString amount() const;

private:
    QLabel* m_label;
    QLabel* m_amount;
};

// "Répartition bénéfice": the estimated profit, what was distributed and what is left, with
// "Distribuer bénéfice" for who may (on only while something is left).
class DistributionSummaryCard final : public QFrame {
    Q_OBJECT

public:
    explicit DistributionSummaryCard(QWidget* parent = nullptr);

    void setFigures(const FinanceDashboardModel& dashboard, bool canDistribute);
    QPushButton* distributeButton() const { return m_distribute; }
    QList<MiniSummaryCard*> boxes() const { return m_boxes; }

Q_SIGNALS:
    void distributeRequested();

private:
    QPushButton* m_distribute;
    QList<MiniSummaryCard*> m_boxes;
};

// "Distribuer bénéfice": one total the server splits among the partners by their shares. The
// remainder is the one the dialog opened with, or the one read again after a lost answer; the
// amount must be above zero and within it.
class FinanceDistributionDialog final : public FinanceFormDialog {
    Q_OBJECT

public:
    FinanceDistributionDialog(
        const FinanceDashboardModel& dashboard, FinanceController& controller, QWidget* parent);

    double remainder() const { return m_remainder; }
    CustomFormTextFieldForm* amount() const { return m_amount; }
    QPushButton* maxButton() const { return m_max; }
    QPlainTextEdit* note() const { return m_note; }

protected:
    std::optional<Request> request() override;
    void reread() override;

private:
    std::optional<QString> amountProblem(const QString& text) const;
    void showFigures(const FinanceDashboardModel& dashboard);

    double m_remainder;
    QPointer<FinanceController> m_controller;
    QLabel* m_estimated = nullptr;
    QLabel* m_distributed = nullptr;
    QLabel* m_left = nullptr;
    CustomFormTextFieldForm* m_amount;
    QPushButton* m_max;
    QPlainTextEdit* m_note;
};

// "Répartition bénéfices": the summary of the profit to share and the past distributions, each
// opening onto every partner's share. Shows the finance state; keeps nothing itself.
class FinanceDistributionsTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceDistributionsTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceDistributionsTab() override;

    // Null while the dashboard has no value.
    DistributionSummaryCard* summary() const;
    // Only with a dashboard value and something left to share.
    FinanceDistributionDialog* showDistributionDialog();

private:
    void render();
    void renderDistributions();

    ProviderContainer& m_container;
    DistributionSummaryCard* m_summary;
    FinanceCardList* m_view;
    QList<ProfitDistributionModel> m_shown; // the list the rows were made of
    bool m_made = false;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
