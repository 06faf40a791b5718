#pragma once

#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/real_estate/public/real_estate_project.h"
#include "features/real_estate/state/project_create_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QStringListModel;
class QTextEdit;
class QVBoxLayout;

namespace zantiro {

class Clock;
class BudgetSummaryCard;
class DocumentsStep;
class ValidationStep;
class EmployeePickerField;
class NumberField;
class PlaceholderProjectMapPreview;
class ProjectBudgetStep;
class ProjectPlanningStep;
class ProgramTypeSelector;
class ProjectSummaryCard;
class PropertyPreviewCard;
class UploadDocumentsCard;
class ProjectCreateController;
class ProviderContainer;
class RealEstateProjectController;
class ScheduledCall;
class Scheduler;
class UnsavedEdits;

// The six-step page that creates a real-estate project, or edits one: the working copy is saved to
// the server 4 s after the last change (creation only) and kept as the one local draft.
class RealEstateProjectCreatePage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStepCount = 6;

    RealEstateProjectCreatePage(
        ProviderContainer& container, std::optional<RealEstateProject> project, QWidget* parent = nullptr);
    ~RealEstateProjectCreatePage() override;

    bool isEditMode() const { return m_editMode; }
    int currentStep() const { return m_step; }
    void setCurrentStep(int step);
    ProjectCreateController* controller() const;

    // The typed fields by their state field's name.
    QLineEdit* textBuffer(const QString& field) const { return m_buffers.value(field); }
    NumberField* numberField(const QString& field) const { return m_numbers.value(field); }
    EmployeePickerField* employeePicker(const QString& field) const { return m_pickers.value(field); }
    QComboBox* dropdown(const QString& field) const { return m_dropdowns.value(field); }
    QTextEdit* description() const { return m_description; }
    QTextEdit* notes() const { return m_notes; }
    // The characteristics' "Observations": the same notes as step 1's.
    QTextEdit* observations() const { return m_observations; }
    ProgramTypeSelector* typeSelector() const { return m_typeSelector; }
    QPushButton* salesLaunchButton() const { return m_salesLaunchButton; }
    QLabel* plannedEndReminder() const { return m_plannedEndReminder; }
    PlaceholderProjectMapPreview* mapPreview() const { return m_mapPreview; }
    PropertyPreviewCard* previewCard() const { return m_previewCard; }
    BudgetSummaryCard* budgetSummaryCard() const { return m_budgetSummaryCard; }
    UploadDocumentsCard* uploadDocumentsCard() const { return m_uploadCard; }
    ProjectSummaryCard* projectSummaryCard() const { return m_summaryCard; }
    DocumentsStep* documentsStep() const { return m_documentsStep; }
    ValidationStep* validationStep() const { return m_validationStep; }
    ProjectBudgetStep* budgetStep() const { return m_budgetStep; }
    ProjectPlanningStep* planningStep() const { return m_planningStep; }
    // The side cards of a step; null when it has none.
    QWidget* sidebarCards(int step) const { return m_sidebarColumns.value(step); }
    QPushButton* startDateButton() const { return m_startButton; }
    QPushButton* endDateButton() const { return m_endButton; }
    QLabel* dateOrderLabel() const { return m_dateOrder; }
    QLabel* durationLabel() const { return m_duration; }
    QLabel* budgetLabel() const { return m_budget; }
    QStringListModel* promoterSuggestions() const { return m_promoters; }
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* draftButton() const { return m_draft; }
    QPushButton* cancelButton() const { return m_cancel; }
    QString subtitle() const;

signals:
    // After the final save, just before the page closes.
    void projectSaved(const RealEstateProject& project);
    // A save to the server ended (the next waiting one may go).
    void persistTurnEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Persisted {
        ProjectCreateState taken;
        RealEstateProject saved;
    };

    QWidget* buildStep1();
    QWidget* buildResponsableCard();
    QWidget* buildPromoteurCard();
    QWidget* buildDatesClesCard();
    QWidget* buildInfosComplementairesCard();
    QWidget* buildLocationCard();
    QWidget* buildBudgetCard();
    QWidget* buildStep1Sidebar();
    QWidget* buildStep3Caracteristiques();
    QWidget* buildProgramTypeSelector();
    QWidget* buildCharacteristicsSidebar();

    QLineEdit* textField(const QString& field, QString ProjectCreateState::*member, QWidget* parent);
    NumberField* decimalField(const QString& field, const QString& label, int decimals, const QString& suffix,
        std::optional<double> ProjectCreateState::*member, QWidget* parent);
    NumberField* integerField(const QString& field, const QString& label, const QString& suffix,
        const QString& prefix, std::optional<int> ProjectCreateState::*member, QWidget* parent);
    // Each entry of the field goes into the copy through `write` (what it reads of the text).
    void keepNumber(NumberField* number, const QString& field,
        std::function<void(ProjectCreateState&, const QString&)> write);
    QComboBox* strictDropdown(const QString& field, const QStringList& options,
        QString ProjectCreateState::*member, const QHash<QString, QString>& labels, QWidget* parent);
    EmployeePickerField* employeeDropdown(
        const QString& field, QString ProjectCreateState::*member, QWidget* parent);
    void pickDate(std::optional<QDateTime> ProjectCreateState::*member);
    void pickSalesLaunchDate();
    void openMapPicker();

    void syncControllers();
    void refresh();
    void refreshCharacteristics(const ProjectCreateState& state);
    // Each true when it made its part again.
    bool rebuildHeader();
    QString primaryIconName() const;
    bool rebuildStepper();
    void refreshLayout();
    void placeTabs();
    void showSidebarOfStep();
    void checkDraft();

    void scheduleAutosave();
    QCoro::Task<> autosave();
    QCoro::Task<> saveDraftTask();
    QCoro::Task<> submitTask();
    QCoro::Task<> autofillManagerContact(QString name);
    // One save to the server at a time: a later one waits for the earlier, then takes the state
    // as it is then (with the id the earlier one got).
    QCoro::Task<Persisted> persist();
    // The project to the server: a create until it has an id, then an update.
    QCoro::Task<RealEstateProject> send(ProjectCreateState taken);
    // Whether the page holds typing the server has not got yet (create mode: its autosave waits).
    bool savePending() const;
    QCoro::Task<bool> saveBeforeLeaving();
    void goNext();
    void cancel();
    // Takes this page off the navigator, without a result.
    void leave();

    ProviderContainer& m_container;
    std::optional<RealEstateProject> m_project;
    bool m_editMode = false;
    QPointer<ProjectCreateController> m_controller;
    QPointer<RealEstateProjectController> m_projects;
    ProviderSubscription m_stateSubscription;
    ProviderSubscription m_projectsSubscription;
    Scheduler* m_scheduler = nullptr;
    Clock* m_clock = nullptr;
    std::shared_ptr<ScheduledCall> m_autosaveCall;
    UnsavedEdits* m_unsaved = nullptr;

    int m_step = 0;
    std::optional<QDateTime> m_lastSavedAt;
    bool m_autosaving = false;
    bool m_persisting = false;
    bool m_draftChecked = false;
    bool m_focusedOnce = false;

    QHash<QString, QLineEdit*> m_buffers;
    QHash<QString, NumberField*> m_numbers;
    QHash<QString, EmployeePickerField*> m_pickers;
    QHash<QString, QString ProjectCreateState::*> m_pickerFields;
    QHash<QString, QComboBox*> m_dropdowns;
    QHash<QString, QString ProjectCreateState::*> m_dropdownFields;
    QTextEdit* m_description = nullptr;
    QTextEdit* m_notes = nullptr;
    QTextEdit* m_observations = nullptr;
    ProgramTypeSelector* m_typeSelector = nullptr;
    QPushButton* m_salesLaunchButton = nullptr;
    QLabel* m_plannedEndReminder = nullptr;
    PlaceholderProjectMapPreview* m_mapPreview = nullptr;
    QPushButton* m_mapSelect = nullptr;
    PropertyPreviewCard* m_previewCard = nullptr;
    BudgetSummaryCard* m_budgetSummaryCard = nullptr;
    UploadDocumentsCard* m_uploadCard = nullptr;
    ProjectSummaryCard* m_summaryCard = nullptr;
    DocumentsStep* m_documentsStep = nullptr;
    ValidationStep* m_validationStep = nullptr;
    ProjectBudgetStep* m_budgetStep = nullptr;
    ProjectPlanningStep* m_planningStep = nullptr;
    QComboBox* m_status = nullptr;
    QLineEdit* m_owner = nullptr;
    QStringListModel* m_promoters = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QLabel* m_dateOrder = nullptr;
    QLabel* m_duration = nullptr;
    QLabel* m_budget = nullptr;

    QVBoxLayout* m_headerSlot = nullptr;
    QWidget* m_header = nullptr;
    QString m_headerKey;
    QVBoxLayout* m_stepperSlot = nullptr;
    QWidget* m_stepper = nullptr;
    QBoxLayout* m_area = nullptr;
    QStackedWidget* m_steps = nullptr;
    QVBoxLayout* m_stepColumn = nullptr; // the scrolled column: the step, then (narrow) its cards
    QScrollArea* m_stepScroll = nullptr;
    QScrollArea* m_sidebarScroll = nullptr; // wide: the cards beside the step
    QWidget* m_sidebar = nullptr;
    QList<QWidget*> m_sidebarColumns; // per step, null when it has no cards
    QPushButton* m_primary = nullptr;
    QPushButton* m_draft = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace zantiro
