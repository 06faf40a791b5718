#pragma once

#include "core/state/provider_base.h"

#include <QFrame>
#include <QList>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zantiro {

class Clock;
class ProviderContainer;
class SidebarInfoRow;

// The light-blue card announcing the next step.
class NextStepCard final : public QFrame {
    Q_OBJECT

public:
    NextStepCard(
        const QString& icon, const QString& question, const QString& text, QWidget* parent = nullptr);
};

// The budget step's side column: its summary, its progress, why and what comes next. They read
// the lines the budget-line holder lists for the draft project and the wizard's state.
class BudgetStepSideCards final : public QWidget {
    Q_OBJECT

public:
    explicit BudgetStepSideCards(ProviderContainer& container, QWidget* parent = nullptr);
    SidebarInfoRow* row(const QString& label) const;
    QLabel* progressText() const { return m_percent; }
    // Met or not, in the card's order.
    QList<bool> criteria() const { return m_met; }

private:
    void refresh();

    ProviderContainer& m_container;
    QList<SidebarInfoRow*> m_rows;
    QLabel* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    QList<QLabel*> m_marks;
    QList<bool> m_met;
    ProviderSubscription m_state;
    ProviderSubscription m_lines;
};

// The planning step's side column: "Résumé du planning", why, and what comes next.
class PlanningStepSideCards final : public QWidget {
    Q_OBJECT

public:
    PlanningStepSideCards(ProviderContainer& container, Clock& clock, QWidget* parent = nullptr);
    SidebarInfoRow* row(const QString& label) const;
    void refresh();

private:
    ProviderContainer& m_container;
    Clock& m_clock;
    QList<SidebarInfoRow*> m_rows;
    ProviderSubscription m_state;
    ProviderSubscription m_phases;
};

} // namespace zantiro
