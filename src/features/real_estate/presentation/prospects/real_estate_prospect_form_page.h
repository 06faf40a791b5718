#pragma once

#include "core/network/write_intent.h"
#include "core/network/write_once.h"
#include "features/real_estate/domain/real_estate_prospect.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace zantiro {

class EntityHeader;
class ProspectProjectField;
class ProspectProjectList;
class ProspectRequirementCard;
class ProviderContainer;

// A prospect recorded or edited. Editing also shows its requirement (saved on its own) and its
// activities (each saved as entered). Saving the prospect closes the page; its status is never
// changed here.
class RealEstateProspectFormPage final : public QWidget {
    Q_OBJECT

public:
    RealEstateProspectFormPage(
        ProviderContainer& container, std::optional<RealEstateProspect> prospect, QWidget* parent = nullptr);
    ~RealEstateProspectFormPage() override;

    bool isEdit() const { return m_prospect.has_value(); }
    bool isSaving() const { return m_saving; }
    bool isActivityBusy() const { return m_activityBusy; }
    // The record to send, from the fields.
    RealEstateProspect prospectToSend() const;
    QCoro::Task<> submit();

    EntityHeader* header() const { return m_header; }
    QPushButton* saveButton() const;
    QLineEdit* fullNameField() const { return m_fullName; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* sourceField() const { return m_source; }
    QLineEdit* assignedToField() const { return m_assignedTo; }
    QPlainTextEdit* notesField() const { return m_notes; }
    ProspectProjectField* projectField() const { return m_project; }
    ProspectProjectList* projects() const { return m_projects; }
    QPushButton* followUpButton() const { return m_followUp; }
    void setNextFollowUpDate(const QDate& day);
    // Null in create mode.
    ProspectRequirementCard* requirementCard() const { return m_requirement; }
    QPushButton* addActivityButton() const { return m_addActivity; }
    QWidget* activitiesList() const { return m_activities; }
    // The text shown instead of the tiles (loading, failure, none); empty while tiles show.
    QString activitiesNotice() const;

    // The activity operations, each holding the busy flag until it has finished.
    QCoro::Task<> addActivity();
    QCoro::Task<> editActivity(RealEstateProspectActivity activity);
    QCoro::Task<> completeActivity(qint64 activityId);
    QCoro::Task<> cancelActivity(qint64 activityId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildActivitiesSection(QWidget* parent);
    void loadProjects();
    void loadActivities();
    void showActivities();
    void showSaving();
    void showFollowUp();
    void pickFollowUpDate();
    void openMatchingUnits();
    void close();
    // The form's save in the user's unconfirmed writes: the creation's, else the prospect's update.
    static QString prospectTarget(std::optional<qint64> id);
    template <class Operation> QCoro::Task<> holdingBusy(Operation operation);

    ProviderContainer& m_container;
    std::optional<RealEstateProspect> m_prospect;
    bool m_archived = false;
    bool m_saving = false;
    // What this form's save left unconfirmed sent, shown when the form opened over it.
    std::optional<RealEstateProspect> m_unconfirmed;
    // The prospect this form's creation made, edited from then on.
    std::optional<qint64> m_madeId;
    bool m_activityBusy = false;
    bool m_focusedOnce = false;
    std::optional<QDate> m_nextFollowUpDate;
    // The activities once read; the failure's words when the read failed.
    std::optional<QList<RealEstateProspectActivity>> m_activityRows;
    QString m_activityFailure;
    int m_activityGeneration = 0;

    EntityHeader* m_header = nullptr;
    QLineEdit* m_fullName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_assignedTo = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    ProspectProjectList* m_projects = nullptr;
    ProspectProjectField* m_project = nullptr;
    QPushButton* m_followUp = nullptr;
    ProspectRequirementCard* m_requirement = nullptr;
    QPushButton* m_addActivity = nullptr;
    QWidget* m_activities = nullptr;
    QVBoxLayout* m_activitiesLayout = nullptr;
    QLabel* m_activitiesNotice = nullptr;
};

} // namespace zantiro
