#pragma once

#include "core/state/provider_base.h"
#include "features/real_estate/controllers/real_estate_prospect_detail_controller.h"

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGridLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace zantiro {

class EntityHeader;
class ProviderContainer;

namespace prospect_sheet {
class ProspectIdentitySection;
class ProspectRequirementSection;
class ProspectPipelineSection;
class ProspectFollowUpSection;
class ProspectSystemInfoSection;
class ProspectActivitiesSection;
class ProspectStatusHistorySection;
class ProspectReservationsSection;
} // namespace prospect_sheet

// The page's one highlighted action, first match winning: archived → none; no recorded
// requirement (once its read has answered) → complete it; a follow-up before today → add one;
// else the matching units.
enum class ProspectPrimaryAction { none, completeRequirement, addFollowUp, matchingUnits };
ProspectPrimaryAction prospectPrimaryAction(const RealEstateProspectDetailState& state, QDate today);

// What the sheet needs of the activity dialog and its saves: each returns true after a save, so
// the sheet reloads. Unset (the application's case), the prospect form's activity dialog opens,
// and completing or cancelling goes straight to the server; tests put their own in.
struct ProspectActivityOperations {
    std::function<QCoro::Task<bool>(
        QWidget* context, qint64 prospectId, std::optional<RealEstateProspectActivity>)>
        showFormAndSave;
    std::function<QCoro::Task<bool>(QWidget* context, qint64 prospectId, qint64 activityId)> completeAndSave;
    std::function<QCoro::Task<bool>(QWidget* context, qint64 prospectId, qint64 activityId)> cancelAndSave;
};
void setProspectActivityOperations(ProspectActivityOperations operations);

// What the page and the panel share: the watched controller, the sections and the actions with
// what each reloads afterwards.
class ProspectSheetView : public QWidget {
    Q_OBJECT

public:
    ~ProspectSheetView() override;

    qint64 prospectId() const { return m_prospectId; }
    RealEstateProspectDetailController* controller() const;

protected:
    ProspectSheetView(ProviderContainer& container, qint64 prospectId, bool panel, QWidget* parent);
    // Called at every change of the state, after the body is updated.
    virtual void stateChanged(const RealEstateProspectDetailController::State& state) = 0;
    QWidget* buildContent(); // the states' stack: loading, error, body
    QDate today() const;
    const RealEstateProspectDetailController::State& state() const { return m_state; }

    void openForm();
    void archive();
    void addActivity();
    void openMatchingUnits();

    ProviderContainer& m_container;

private:
    void onState(const RealEstateProspectDetailController::State& state);
    void buildBody();
    void updateBody(const RealEstateProspectDetailState& data);
    void layoutGroups();
    void changeStatus(const QString& target);
    QCoro::Task<> moveNow(QString target);
    QCoro::Task<> archiveNow();
    void editActivity(const RealEstateProspectActivity& activity);
    void finishActivity(const RealEstateProspectActivity& activity, bool complete);
    void runActivity(std::function<QCoro::Task<bool>()> save);
    void openContract(const RealEstateReservation& reservation);
    // Pushes a route, then runs `then` when its page leaves the stack, whatever it answers.
    void pushThen(const char* route, QVariantMap arguments, std::function<void()> then);
    void resizeEvent(QResizeEvent* event) override;

    const qint64 m_prospectId;
    const bool m_panel;
    std::unique_ptr<ProviderSubscription> m_subscription;
    RealEstateProspectDetailController::State m_state;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_error = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_banner = nullptr;
    QWidget* m_actionsRow = nullptr;
    QList<QWidget*> m_groups;
    QGridLayout* m_grid = nullptr;
    bool m_wide = false;
    prospect_sheet::ProspectIdentitySection* m_identity = nullptr;
    prospect_sheet::ProspectRequirementSection* m_requirement = nullptr;
    prospect_sheet::ProspectPipelineSection* m_pipeline = nullptr;
    prospect_sheet::ProspectFollowUpSection* m_followUp = nullptr;
    prospect_sheet::ProspectSystemInfoSection* m_system = nullptr;
    prospect_sheet::ProspectActivitiesSection* m_activities = nullptr;
    prospect_sheet::ProspectStatusHistorySection* m_history = nullptr;
    prospect_sheet::ProspectReservationsSection* m_reservations = nullptr;
};

// The full page, pushed with a prospect id: its header carries "Modifier", "Archiver" and the
// primary action.
class RealEstateProspectDetailPage final : public ProspectSheetView {
    Q_OBJECT

public:
    static constexpr int kWideFrom = 1100; // content width from which the groups stand side by side

    RealEstateProspectDetailPage(ProviderContainer& container, qint64 prospectId, QWidget* parent = nullptr);
    EntityHeader* header() const { return m_header; }
    bool isWide() const;

protected:
    void stateChanged(const RealEstateProspectDetailController::State& state) override;

private:
    QVBoxLayout* m_column = nullptr;
    EntityHeader* m_header = nullptr;
};

// The pipeline's side panel: the same sheet in one column, without a primary action.
class ProspectDetailPanel final : public ProspectSheetView {
    Q_OBJECT

public:
    ProspectDetailPanel(ProviderContainer& container, qint64 prospectId, std::function<void()> onClose,
        QWidget* parent = nullptr);

protected:
    void stateChanged(const RealEstateProspectDetailController::State&) override { }
};

} // namespace zantiro
