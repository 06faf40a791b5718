#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/real_estate/domain/real_estate_project_phase.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zantiro {

class Clock;
class ProviderContainer;
struct ProjectCreateState;

// The wizard's planning step: the nine key dates of the working copy, their timeline and the key
// milestones, the project's site phases (on the server) and the dates' order alerts.
class ProjectPlanningStep final : public QWidget {
    Q_OBJECT

public:
    ProjectPlanningStep(ProviderContainer& container, Clock& clock, std::function<void()> saveDraft,
        QWidget* parent = nullptr);

    // The phases the holder lists for the draft project; empty while none is loaded.
    QList<RealEstateProjectPhase> phases() const;
    // Null without a saved project.
    QWidget* content() const { return m_content; }

    QCoro::Task<> openAddPhase(qint64 projectId);
    QCoro::Task<> editPhase(RealEstateProjectPhase phase);
    void deletePhase(const RealEstateProjectPhase& phase);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QWidget* buildContent(const ProjectCreateState& state, qint64 projectId);
    void pickPlanningDate(
        std::optional<QDateTime> current, std::optional<QDateTime> ProjectCreateState::*member);
    // One write of a phase under the intent of `target` in the user's unconfirmed writes (a change
    // asked while the last is unknown settles that one first); `readBack` says, after a lost
    // answer, whether the server's phases show it done.
    QCoro::Task<> runPhaseWrite(QString target, std::function<QCoro::Task<>(IdempotencyKey)> attempt,
        std::function<QCoro::Task<bool>()> readBack);

    ProviderContainer& m_container;
    Clock& m_clock;
    std::function<void()> m_saveDraft;
    QVBoxLayout* m_box = nullptr;
    QWidget* m_placeholder = nullptr;
    QWidget* m_content = nullptr;
    ProviderSubscription m_state;
    ProviderSubscription m_phases;
};

} // namespace zantiro
