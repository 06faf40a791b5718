#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "features/real_estate/domain/real_estate_prospect.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace zantiro {

class Clock;
class ProviderContainer;
class RealEstateRepository;

// One activity written: a new one opens as a planned call one day from now; an edited one
// keeps its type and stays planned. Accepted, activity() is what to send.
class ActivityFormDialog final : public QDialog {
    Q_OBJECT

public:
    // The clock gives the new activity's default dates; it outlives the dialog.
    ActivityFormDialog(qint64 prospectId, std::optional<RealEstateProspectActivity> existing,
        const Clock& clock, QWidget* parent = nullptr);

    qint64 prospectId() const { return m_prospectId; }
    bool isEdit() const { return m_existing.has_value(); }
    RealEstateProspectActivity activity() const;
    QDateTime date() const { return m_date; }

    QComboBox* typeCombo() const { return m_type; }
    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    // Null when editing.
    QPushButton* doneSegment() const { return m_done; }
    QPushButton* plannedSegment() const { return m_planned; }
    QPushButton* dateButton() const { return m_dateButton; }
    QPushButton* saveButton() const { return m_save; }

    // A day taken from the picker: that day at 09:00.
    void takeDay(const QDate& day);

private:
    void setAlreadyHappened(bool done);
    void showDate();
    void pickDate();

    qint64 m_prospectId;
    std::optional<RealEstateProspectActivity> m_existing;
    const Clock& m_clock;
    QDateTime m_date;
    bool m_alreadyHappened = false;
    bool m_datePicked = false;
    QComboBox* m_type = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_planned = nullptr;
    QPushButton* m_dateButton = nullptr;
    QPushButton* m_save = nullptr;
};

// One activity of a prospect in a bordered box; its buttons show for a planned activity unless
// read-only, disabled while busy.
class ProspectActivityTile final : public QFrame {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> onEdit {};
        std::function<void()> onComplete {};
        std::function<void()> onCancel {};
    };

    ProspectActivityTile(const RealEstateProspectActivity& activity, bool readOnly, bool busy, bool compact,
        Actions actions, QWidget* parent = nullptr);

    // The date the tile shows: planned, its schedule; otherwise when it happened, else when it was
    // written; "-" without one.
    static QString dateText(const RealEstateProspectActivity& activity);
    static QString iconName(const QString& type);
    static QColor statusColor(const QString& status);

    // Null when the tile has no buttons.
    QToolButton* editButton() const { return m_edit; }
    QToolButton* completeButton() const { return m_complete; }
    QToolButton* cancelButton() const { return m_cancel; }

private:
    QToolButton* m_edit = nullptr;
    QToolButton* m_complete = nullptr;
    QToolButton* m_cancel = nullptr;
};

// The three user actions on activities, each with its server call and its messages over
// `context`; onSaved runs after a success while `context` lives. Each write goes under a key kept
// for the session while its outcome is unknown (the same write asked again takes it again), and a
// lost answer is settled by reading the prospect's activities back.
// `known`: the ids of the activities the page shows, to tell a new one from an older twin after a
// lost answer (none: they are read before the creation).
QCoro::Task<> showActivityFormDialogAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    std::function<void()> onSaved, std::optional<RealEstateProspectActivity> existing = std::nullopt,
    std::optional<QSet<qint64>> known = std::nullopt);
QCoro::Task<> completeActivityAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    qint64 activityId, std::function<void()> onSaved);
// Asks first; "Non" sends nothing.
QCoro::Task<> cancelActivityAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    qint64 activityId, std::function<void()> onSaved);
// Marks the activity done or cancelled, as the two above do, and says `success` once the server
// holds it; true then.
QCoro::Task<bool> finishActivityOnce(QWidget* context, UnconfirmedWrites writes,
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId, bool complete,
    QString success);

} // namespace zantiro
