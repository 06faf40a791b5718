/*
 * Shows a prospect's activities and carries out the writes on them: create, change, complete and
 * cancel. The dialog collects an activity and the tile displays one with its actions; neither
 * talks to the server. The free functions read the repository and the unconfirmed writes from the
 * container, and all of them go through one helper that sends the write under a key, reads back
 * when the answer is lost, and reports the outcome. Since each operation suspends while the page
 * may be closed, the calling widget is held weakly and checked after the waits.
 */
#include "features/real_estate/presentation/widgets/prospect_activity_widgets.h"

#include "common/dates/day_text.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>

#include <memory>
#include <utility>

namespace zantiro {

namespace {

// The codes in the order in which the type box offers them.
const char* const kActivityTypes[] = { "CALL", "EMAIL", "WHATSAPP", "VISIT", "MEETING", "NOTE", "FOLLOW_UP" };

QString activityDayText(const QDateTime& date) { return DayText::slashed(date); }

// Twenty-four hours on, at the same time of day in the usual case: 3 March 15:20 gives 4 March
// 15:20.
QDateTime defaultPlannedDate(const QDateTime& now) { return now.addSecs(86400); }

// The failure of one operation, said over `context` while it lives.
void reportFailure(QWidget* context, const std::exception_ptr& error)
{
    // The widget may have gone while the operation ran; there is then nowhere to show the message.
    if (!context)
        return;
    // Rethrowing is how the stored error's type is recovered: an API error has its own
    // presentation, and anything else goes through the general one.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& api) {
        SnackbarUtil::showApiError(context, api);
    } catch (...) {
        SnackbarUtil::showException(context, std::current_exception());
    }
}

// How an activity write takes its intent from the user's unconfirmed writes: a creation or a
// step under its own target (asked again while its outcome is unknown, it goes under its key); a
// change under its activity's, settling the earlier change first.
enum class ActivityIntent { own, afterEarlier };

// Runs one activity write under its intent, settles a lost answer by `readBack`, then onSaved and
// the success message while `context` lives; true once the server holds it.
QCoro::Task<bool> runOnce(QWidget* context, UnconfirmedWrites writes, QString target, ActivityIntent taken,
    std::function<QCoro::Task<RealEstateProspectActivity>(IdempotencyKey)> attempt,
    std::function<QCoro::Task<std::optional<RealEstateProspectActivity>>()> readBack,
    std::function<void()> onSaved, QString success, QString unconfirmed)
{
    // The page can be destroyed while the write is suspended, so the raw pointer is not used after
    // this line.
    const QPointer<QWidget> caller = context;
    // Holds the attempt and its read-back together, waiting for an intent. Both are captured by
    // value, so they do not depend on the caller's variables.
    const auto write
        = [attempt, readBack](WriteIntent intent) { return writeOnce(intent, attempt, readBack); };
    // A change hands the whole step over, to be run once the earlier change is settled; the other
    // writes take their intent and start at once.
    QCoro::Task<WriteResult<RealEstateProspectActivity>> writing = taken == ActivityIntent::afterEarlier
        ? writeAfterEarlier<RealEstateProspectActivity>(writes, target, write)
        : write(writes.take(target));
    const WriteResult<RealEstateProspectActivity> result = co_await writing;
    // A lost answer still counts as held when the read-back found the activity on the server.
    const bool held = result.isSaved() || result.found;
    // With the page gone, neither the callback nor a message is run, but the caller still learns
    // the outcome.
    if (!caller)
        co_return held;
    if (!held) {
        // An unknown outcome is worded as unconfirmed rather than failed, because the server may
        // have made the change; a definite failure is reported from its own error.
        if (result.status == WriteStatus::unknown)
            SnackbarUtil::showError(caller, writeFailureWords(result, unconfirmed));
        else
            reportFailure(caller, result.failure);
        co_return false;
    }
    if (onSaved)
        onSaved();
    // Checked again because the callback may have rebuilt the page and destroyed the widget.
    if (caller)
        SnackbarUtil::showSuccess(caller, success);
    co_return true;
}

// A new activity's target: the same one typed again is its retry.
QString newActivityTarget(qint64 prospectId, const RealEstateProspectActivity& written)
{
    // The compact JSON of the activity is part of the target, so a change to a serialised field,
    // such as the subject, gives another target and thus a separate creation.
    return QStringLiteral("real-estate/prospects/%1/activities/new/").arg(prospectId)
        + QString::fromUtf8(
            QJsonDocument(RealEstateProspectActivityModel::toJson(written)).toJson(QJsonDocument::Compact));
}

QString activityTarget(qint64 activityId, QStringView step)
{
    // Activity 42 with the step "update" gives real-estate/prospect-activities/42/update.
    // Completing and cancelling use their own steps, so neither is mistaken for a retry of the
    // other.
    return QStringLiteral("real-estate/prospect-activities/%1/").arg(activityId) + step;
}

// The ids of the prospect's activities before a creation, to tell the new one from an older twin;
// none when they could not be read, and then nothing is taken for the new one.
QCoro::Task<std::optional<QSet<qint64>>> activityIds(
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId)
{
    try {
        QCoro::Task<QList<RealEstateProspectActivity>> reading
            = repository->getProspectActivities(prospectId);
        const QList<RealEstateProspectActivity> listed = co_await reading;
        // An empty set means the prospect had no activity with an id, which is a usable answer; a
        // failed read gives none instead, and the two must not be merged.
        QSet<qint64> ids;
        for (const RealEstateProspectActivity& a : listed)
            if (a.id)
                ids.insert(*a.id);
        co_return ids;
    } catch (const std::exception&) {
        // A failed listing does not stop the creation; it just removes the means to recognise the
        // new activity if the answer is lost.
        co_return std::nullopt;
    }
}

const Clock& clockOf(ProviderContainer& container)
{
    // Static, so the reference returned stays valid when the container provides no clock.
    static const SystemClock system;
    const Clock* clock = container.read(clockProvider);
    return clock ? *clock : system;
}

} // namespace

// --- Dialog --------------------------------------------------------------------------------------

ActivityFormDialog::ActivityFormDialog(qint64 prospectId, std::optional<RealEstateProspectActivity> existing,
    const Clock& clock, QWidget* parent)
    : QDialog(parent)
    , m_prospectId(prospectId)
    , m_existing(std::move(existing))
    , m_clock(clock)
{
    setObjectName(QStringLiteral("activityFormDialog"));
    setWindowTitle(isEdit() ? QStringLiteral("Modifier l'activité") : QStringLiteral("Nouvelle activité"));
    setMinimumWidth(420);
    const QString type = m_existing ? m_existing->type : QStringLiteral("CALL");
    // An existing activity opens on its planned date, else on the date it took place, else on the
    // default for a new one.
    if (m_existing)
        m_date = m_existing->scheduledAt.value_or(
            m_existing->occurredAt.value_or(defaultPlannedDate(m_clock.now())));
    else
        m_date = defaultPlannedDate(m_clock.now());

    auto* column = new QVBoxLayout(this);
    auto* title = new QLabel(windowTitle(), this);
    setRole(title, Role::dialogTitle);
    column->addWidget(title);
    auto* form = new QFormLayout;
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("activity_type"));
    // A scratch activity, used to get each code's label from the model so that the box and the
    // tile name the types alike.
    RealEstateProspectActivity probe;
    for (const char* code : kActivityTypes) {
        probe.type = QString::fromLatin1(code);
        m_type->addItem(probe.typeLabel(), probe.type);
    }
    // A type outside the list is added under its raw code. Otherwise findData() would give -1
    // below, the box would show nothing and activity() would read an empty type.
    if (m_type->findData(type) < 0) {
        m_type->addItem(type, type);
    }
    m_type->setCurrentIndex(m_type->findData(type));
    // The type is fixed once the activity exists; the box then just displays it.
    m_type->setEnabled(!isEdit());
    form->addRow(QStringLiteral("Type"), m_type);
    m_subject = new QLineEdit(m_existing ? m_existing->subject.value_or(QString()) : QString(), this);
    m_subject->setObjectName(QStringLiteral("activity_subject"));
    form->addRow(QStringLiteral("Sujet (optionnel)"), m_subject);
    m_description
        = new QPlainTextEdit(m_existing ? m_existing->description.value_or(QString()) : QString(), this);
    m_description->setObjectName(QStringLiteral("activity_description"));
    m_description->setTabChangesFocus(true);
    // Room for about three lines of text, plus 16 pixels for the frame and margins.
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    form->addRow(QStringLiteral("Description (optionnel)"), m_description);
    column->addLayout(form);

    // The choice between done and planned exists for a new activity alone; an edit has no such
    // buttons, and activity() treats it as planned.
    if (!isEdit()) {
        auto* segments = new QHBoxLayout;
        segments->setSpacing(0);
        // A button group is exclusive by default, so checking one segment releases the other.
        auto* group = new QButtonGroup(this);
        m_done = new QPushButton(QStringLiteral("Déjà réalisée"), this);
        m_planned = new QPushButton(QStringLiteral("À planifier"), this);
        for (QPushButton* segment : { m_done, m_planned }) {
            segment->setCheckable(true);
            group->addButton(segment);
            segments->addWidget(segment);
        }
        m_done->setObjectName(QStringLiteral("activity_done"));
        m_planned->setObjectName(QStringLiteral("activity_planned"));
        // setChecked() does not emit clicked, so this selects the segment without going through
        // setAlreadyHappened().
        m_planned->setChecked(true);
        connect(m_done, &QPushButton::clicked, this, [this] { setAlreadyHappened(true); });
        connect(m_planned, &QPushButton::clicked, this, [this] { setAlreadyHappened(false); });
        column->addLayout(segments);
    }
    m_dateButton = new QPushButton(this);
    m_dateButton->setObjectName(QStringLiteral("activity_date"));
    m_dateButton->setProperty("variant", QStringLiteral("outlined"));
    m_dateButton->setIcon(
        MaterialIcons::icon(QStringLiteral("calendar_today"), palette().color(QPalette::ButtonText)));
    connect(m_dateButton, &QPushButton::clicked, this, &ActivityFormDialog::pickDate);
    column->addWidget(m_dateButton, 0, Qt::AlignLeft);
    // Needs the button created just above and the date chosen at the top of the constructor.
    showDate();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("activity_cancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    m_save = buttons->addButton(QStringLiteral("Enregistrer"), QDialogButtonBox::AcceptRole);
    m_save->setObjectName(QStringLiteral("activity_save"));
    m_save->setDefault(true);
    // Accepted without a check: the subject and the description are optional, and the type and the
    // date have a value from the start.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    (isEdit() ? static_cast<QWidget*>(m_subject) : m_type)->setFocus();
}

// Done "already" means now unless a day was picked: tomorrow's default would record the future.
void ActivityFormDialog::setAlreadyHappened(bool done)
{
    // Pressing the segment already active changes nothing, so a date shown is not moved to the
    // current time.
    if (m_alreadyHappened == done)
        return;
    m_alreadyHappened = done;
    // The date follows the choice until a day is picked. At 14:00 on 10 May, done gives 10 May
    // 14:00 and going back to planned gives 11 May 14:00; a picked day stays through both.
    if (!m_datePicked)
        m_date = done ? m_clock.now() : defaultPlannedDate(m_clock.now());
    showDate();
}

// Has to be called after a change to either the date or the done choice, since the caption is
// built from both.
void ActivityFormDialog::showDate()
{
    m_dateButton->setText(
        (m_alreadyHappened ? QStringLiteral("Réalisée le ") : QStringLiteral("Planifiée le "))
        + activityDayText(m_date));
}

void ActivityFormDialog::takeDay(const QDate& day)
{
    // The picker gives a day without a time, so nine in the morning is used, whether the activity
    // is planned or done.
    m_date = QDateTime(day, QTime(9, 0));
    // From here on, switching between done and planned no longer replaces the date.
    m_datePicked = true;
    showDate();
}

void ActivityFormDialog::pickDate()
{
    // The callback goes through takeDay(), so a picked day is recorded as the user's own choice
    // and not just displayed.
    pickDay(this,
        DayPickerOptions { .initial = m_date.date(), .first = QDate(2000, 1, 1), .last = QDate(2100, 1, 1) },
        [this](QDate day) { takeDay(day); });
}

// Builds a new activity from the widgets, without an id or a creation date: the operation passes
// the ids to the repository separately. Blank texts become none.
RealEstateProspectActivity ActivityFormDialog::activity() const
{
    RealEstateProspectActivity activity;
    activity.type = m_type->currentData().toString();
    activity.subject = trimmedOrNone(m_subject->text());
    activity.description = trimmedOrNone(m_description->toPlainText());
    // Exactly one of the two dates is set, together with the status that matches it. An edit takes
    // the second branch whatever the activity's earlier status was.
    if (!isEdit() && m_alreadyHappened) {
        activity.occurredAt = m_date;
        activity.status = QStringLiteral("COMPLETED");
    } else {
        activity.scheduledAt = m_date;
        activity.status = QStringLiteral("PLANNED");
    }
    return activity;
}

// --- Tile ----------------------------------------------------------------------------------------

QString ProspectActivityTile::dateText(const RealEstateProspectActivity& activity)
{
    // A planned activity shows its planned date and nothing else; any other status shows when it
    // took place, or when it was recorded if that is not known. A planned one without a date
    // therefore gives "-", even if its creation date is known.
    const std::optional<QDateTime> date = activity.status == u"PLANNED"
        ? activity.scheduledAt
        : (activity.occurredAt ? activity.occurredAt : activity.createdAt);
    return date && date->isValid() ? activityDayText(*date) : QStringLiteral("-");
}

QString ProspectActivityTile::iconName(const QString& type)
{
    // Built once, on the first call. An unknown type gets a plain circle, so a tile still has an
    // icon for a code added on the server.
    static const QHash<QString, QString> icons { { QStringLiteral("CALL"), QStringLiteral("phone") },
        { QStringLiteral("EMAIL"), QStringLiteral("insert_drive_file") },
        { QStringLiteral("WHATSAPP"), QStringLiteral("reply") },
        { QStringLiteral("VISIT"), QStringLiteral("home_work") },
        { QStringLiteral("MEETING"), QStringLiteral("calendar_today") },
        { QStringLiteral("NOTE"), QStringLiteral("description") },
        { QStringLiteral("FOLLOW_UP"), QStringLiteral("notifications") } };
    return icons.value(type, QStringLiteral("circle"));
}

QColor ProspectActivityTile::statusColor(const QString& status)
{
    const AppColors& colors = AppTheme::colors();
    if (status == u"COMPLETED")
        return colors.statusGreen;
    if (status == u"CANCELED")
        return colors.statusGrey;
    // Planned activities land here, and so does a status not handled above.
    return colors.statusAmber;
}

// Compact leaves out the description and the author. Read-only leaves out the action buttons
// altogether, whereas busy keeps them visible but disabled, so the tile does not change its layout
// while a write runs.
ProspectActivityTile::ProspectActivityTile(const RealEstateProspectActivity& activity, bool readOnly,
    bool busy, bool compact, Actions actions, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("prospectActivityTile"));
    setFrameShape(QFrame::StyledPanel);
    const QColor color = statusColor(activity.status);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(MaterialIcons::icon(iconName(activity.type), color).pixmap(18, 18));
    top->addWidget(icon);
    auto* type = new QLabel(activity.typeLabel(), this);
    type->setObjectName(QStringLiteral("activity_tile_type"));
    QFont bold = type->font();
    bold.setBold(true);
    type->setFont(bold);
    top->addWidget(type, 1);
    auto* pill = new real_estate_ui::FilledChip(activity.statusLabel(), color, this);
    pill->setObjectName(QStringLiteral("activity_tile_status"));
    // Replaces the wider margins the chip sets in its own constructor.
    pill->setContentsMargins(8, 1, 8, 1);
    top->addWidget(pill);
    column->addLayout(top);

    if (activity.subject && !activity.subject->isEmpty()) {
        auto* subject = new QLabel(*activity.subject, this);
        subject->setObjectName(QStringLiteral("activity_tile_subject"));
        subject->setWordWrap(true);
        QFont semi = subject->font();
        semi.setWeight(QFont::DemiBold);
        subject->setFont(semi);
        column->addWidget(subject);
    }
    if (!compact && activity.description && !activity.description->isEmpty()) {
        auto* description = new QLabel(*activity.description, this);
        description->setObjectName(QStringLiteral("activity_tile_description"));
        description->setWordWrap(true);
        setRole(description, Role::muted);
        // Caps a long description at about three lines, so one activity cannot fill the list.
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 3 + 2);
        column->addWidget(description);
    }

    auto* bottom = new QHBoxLayout;
    auto* clock = new QLabel(this);
    clock->setPixmap(
        MaterialIcons::icon(QStringLiteral("schedule"), AppTheme::colors().slate).pixmap(14, 14));
    bottom->addWidget(clock);
    QString line = dateText(activity);
    if (!compact && activity.createdBy && !activity.createdBy->isEmpty())
        line += QStringLiteral(" · ") + *activity.createdBy;
    auto* date = new QLabel(line, this);
    date->setObjectName(QStringLiteral("activity_tile_date"));
    bottom->addWidget(date, 1);
    // The actions are offered while the activity can still be completed; otherwise m_edit,
    // m_complete and m_cancel are not assigned here.
    if (!readOnly && activity.canComplete()) {
        // Creates one icon button at the end of the bottom row. The tip doubles as the accessible
        // name, because the button has no text.
        const auto button = [this, busy, bottom](const QString& glyph, const QColor& tint, const QString& tip,
                                const char* name, std::function<void()> action) {
            auto* tool = new QToolButton(this);
            tool->setObjectName(QString::fromLatin1(name));
            tool->setIcon(MaterialIcons::icon(glyph, tint));
            tool->setToolTip(tip);
            tool->setAccessibleName(tip);
            tool->setAutoRaise(true);
            tool->setEnabled(!busy);
            // An empty function would throw when called, so a missing action leaves a button that
            // does nothing.
            if (action)
                connect(tool, &QToolButton::clicked, this, std::move(action));
            bottom->addWidget(tool);
            return tool;
        };
        m_edit = button(QStringLiteral("edit"), palette().color(QPalette::ButtonText),
            QStringLiteral("Modifier"), "activity_tile_edit", std::move(actions.onEdit));
        m_complete = button(QStringLiteral("check_circle_outline"), AppTheme::colors().statusGreen,
            QStringLiteral("Marquer terminée"), "activity_tile_complete", std::move(actions.onComplete));
        m_cancel = button(QStringLiteral("remove_circle_outline"), AppTheme::colors().alertRed,
            QStringLiteral("Annuler"), "activity_tile_cancel", std::move(actions.onCancel));
    }
    column->addLayout(bottom);
}

// --- Operations ----------------------------------------------------------------------------------

QCoro::Task<> showActivityFormDialogAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    std::function<void()> onSaved, std::optional<RealEstateProspectActivity> existing,
    std::optional<QSet<qint64>> known)
{
    const QPointer<QWidget> caller = context;
    // Both facts are read before `existing` is moved into the dialog, after which it can no longer
    // be relied on.
    const bool edit = existing.has_value();
    const std::optional<qint64> activityId = existing ? existing->id : std::nullopt;
    auto* dialog = new ActivityFormDialog(prospectId, std::move(existing), clockOf(container), context);
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the page, and the dialog with it, is being destroyed.
    const auto answer = std::make_shared<std::optional<RealEstateProspectActivity>>();
    // Reads the widgets at the moment of acceptance, while the dialog certainly exists. The shared
    // pointer keeps the answer alive for the coroutine even if the dialog is destroyed first.
    QObject::connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->activity(); });
    const QPointer<QObject> held = dialog;
    QCoro::Task<bool> showing = awaitDialog(dialog);
    const bool finished = co_await showing;
    std::optional<RealEstateProspectActivity> written;
    if (finished)
        written = *answer;
    // The dialog is a child of the page and may already have gone with it; if it is still there,
    // it is released here.
    if (held)
        held->deleteLater();
    // Stops on a cancelled dialog, on a page that has gone, and on an edit of an activity without
    // an id, which could not be addressed. The container is a reference used below, so it must
    // still be alive when the dialog ends.
    if (!written || !caller || (edit && !activityId))
        co_return;
    const std::shared_ptr<RealEstateRepository> repository = container.read(realEstateRepositoryProvider);
    // The attempt and the read-back each capture this same value, so what is looked for on the
    // server is what was sent.
    const RealEstateProspectActivity sent = *written;
    if (edit) {
        const qint64 id = *activityId;
        // A change is settled after any earlier one to the same activity, since both share the
        // target ending in "update". Its read-back compares the activity with the values sent.
        QCoro::Task<bool> saving = runOnce(
            caller, container.read(unconfirmedWritesProvider), activityTarget(id, u"update"),
            ActivityIntent::afterEarlier,
            [repository, prospectId, id, sent](IdempotencyKey key) {
                return repository->updateProspectActivity(prospectId, id, sent, std::move(key));
            },
            [repository, prospectId, id, sent] { return activityAsSent(repository, prospectId, id, sent); },
            std::move(onSaved), QStringLiteral("Activité modifiée."),
            QStringLiteral("La modification n'est pas confirmée"));
        co_await saving;
        co_return;
    }
    // The list must be read before the creation is sent: read afterwards, it could already contain
    // the new activity, which would then pass for an old one. A caller that already knows the ids
    // saves this request.
    if (!known) {
        QCoro::Task<std::optional<QSet<qint64>>> listing = activityIds(repository, prospectId);
        known = co_await listing;
        // The page closed during the listing, so nothing is sent.
        if (!caller)
            co_return;
    }
    QCoro::Task<bool> saving = runOnce(
        caller, container.read(unconfirmedWritesProvider), newActivityTarget(prospectId, sent),
        ActivityIntent::own,
        [repository, prospectId, sent](IdempotencyKey key) {
            return repository->createProspectActivity(prospectId, sent, std::move(key));
        },
        [repository, prospectId, sent, known]() -> QCoro::Task<std::optional<RealEstateProspectActivity>> {
            // Without the earlier ids, a twin with the same contents could be taken for the new
            // activity, so the outcome stays unconfirmed. This lambda is itself a coroutine: its
            // captures live in the function object, which must outlast the task.
            if (!known)
                co_return std::nullopt;
            QCoro::Task<std::optional<RealEstateProspectActivity>> reading
                = activityAdded(repository, prospectId, sent, *known);
            co_return co_await reading;
        },
        std::move(onSaved), QStringLiteral("Activité ajoutée."),
        QStringLiteral("L'ajout n'est pas confirmé"));
    co_await saving;
}

// Completes or cancels one activity, according to `complete`, and gives true once the server holds
// the new status. It is not a coroutine itself but hands back the task of runOnce(), with its
// arguments moved or copied into it. No callback is passed on, so the callers run their own after
// the wait, which places it after the success message.
QCoro::Task<bool> finishActivityOnce(QWidget* context, UnconfirmedWrites writes,
    std::shared_ptr<RealEstateRepository> repository, qint64 prospectId, qint64 activityId, bool complete,
    QString success)
{
    // The status the read-back looks for when the answer is lost; it has to agree with the call
    // chosen below.
    const QString status = complete ? QStringLiteral("COMPLETED") : QStringLiteral("CANCELED");
    return runOnce(
        context, std::move(writes), activityTarget(activityId, complete ? u"complete" : u"cancel"),
        ActivityIntent::own,
        [repository, prospectId, activityId, complete](IdempotencyKey key) {
            return complete ? repository->completeProspectActivity(prospectId, activityId, std::move(key))
                            : repository->cancelProspectActivity(prospectId, activityId, std::move(key));
        },
        [repository, prospectId, activityId, status] {
            return activityInStatus(repository, prospectId, activityId, status);
        },
        {}, std::move(success),
        complete ? QStringLiteral("La clôture n'est pas confirmée")
                 : QStringLiteral("L'annulation n'est pas confirmée"));
}

QCoro::Task<> completeActivityAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    qint64 activityId, std::function<void()> onSaved)
{
    const QPointer<QWidget> caller = context;
    QCoro::Task<bool> saving = finishActivityOnce(context, container.read(unconfirmedWritesProvider),
        container.read(realEstateRepositoryProvider), prospectId, activityId, true,
        QStringLiteral("Activité marquée terminée."));
    // The wait is evaluated first, so the widget is checked as it stands after the write and not
    // before it.
    if (co_await saving && caller && onSaved)
        onSaved();
}

QCoro::Task<> cancelActivityAndSave(QWidget* context, ProviderContainer& container, qint64 prospectId,
    qint64 activityId, std::function<void()> onSaved)
{
    const QPointer<QWidget> caller = context;
    // Cancelling is confirmed first, unlike completing. The two button labels are spelled out
    // because "Annuler" alone could mean either the activity or the question.
    QCoro::Task<bool> asking = confirmationAnswer(context,
        Confirmation { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Annuler cette activité ?"),
            .confirmLabel = QStringLiteral("Annuler l'activité"),
            .cancelLabel = QStringLiteral("Non"),
            .objectName = QStringLiteral("cancelActivityConfirmation") });
    const bool confirmed = co_await asking;
    // A refusal, or a page closed while the question was open, ends here with nothing sent.
    if (!confirmed || !caller)
        co_return;
    QCoro::Task<bool> saving = finishActivityOnce(caller, container.read(unconfirmedWritesProvider),
        container.read(realEstateRepositoryProvider), prospectId, activityId, false,
        QStringLiteral("Activité annulée."));
    // The callback runs for a cancellation known to be held by the server, while the page still
    // exists; failures have already been reported by runOnce().
    if (co_await saving && caller && onSaved)
        onSaved();
}

} // namespace zantiro
