/*
 * Creates or edits a prospect and, once it is stored, shows its requirement and activities under
 * the form. The constructor fills the fields from a save left unconfirmed if there is one, else
 * from the prospect given, then starts the loads. Submitting collects the fields into a record and
 * sends it through writeOnce under an intent kept outside the page, so a repeated save is not a
 * second prospect. The activity actions share one busy flag and redraw their list around each
 * operation. After a wait, the coroutines check that the page still exists before they touch it.
 */
#include "features/real_estate/presentation/prospects/real_estate_prospect_form_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_prospect_models.h"
#include "features/real_estate/presentation/prospects/prospect_read_backs.h"
#include "features/real_estate/presentation/prospects/prospect_requirement_card.h"
#include "features/real_estate/presentation/widgets/form_helpers.h"
#include "features/real_estate/presentation/widgets/prospect_activity_widgets.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <stdexcept>
#include <utility>

namespace zantiro {

namespace {

// The name becomes the widget's object name, by which it can be found.
QLineEdit* lineField(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QLabel* infoBox(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    setRole(label, Role::notice);
    setTone(label, Tone::info);
    return label;
}

// A stored prospect's update, else its creation, under the intent.
QCoro::Task<WriteResult<RealEstateProspect>> writeProspect(QPointer<RealEstateProspectController> controller,
    std::shared_ptr<RealEstateRepository> repository, WriteIntent intent, RealEstateProspect record)
{
    // writeOnce receives the intent, the way to send and the way to read back what was stored.
    // Both lambdas hold their own copy of the record, so typing in the form during the write
    // changes neither.
    return writeOnce(
        std::move(intent),
        [controller, record](IdempotencyKey key) -> QCoro::Task<RealEstateProspect> {
            // Without its controller the write cannot be sent, and the exception makes that a
            // failure instead of a silent success.
            if (!controller)
                throw std::runtime_error("Page fermée");
            // The id alone decides: a record that has one is updated, one without is created.
            if (record.id)
                return controller->update(*record.id, record, std::move(key));
            return controller->create(record, std::move(key));
        },
        [repository, record] { return prospectStoredAsSent(repository, record); });
}

} // namespace

// The unconfirmed save is looked up by the id in m_prospect, so m_prospect must be declared before
// m_unconfirmed in the class: members are initialised in the order of their declaration. The
// widgets come next and the loads last, since the loads write into the widgets.
RealEstateProspectFormPage::RealEstateProspectFormPage(
    ProviderContainer& container, std::optional<RealEstateProspect> prospect, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_prospect(std::move(prospect))
    // Opened over a save left unconfirmed: that save, as it went.
    , m_unconfirmed(
          container.read(unconfirmedWritesProvider)
              .first<RealEstateProspect>(prospectTarget(m_prospect ? m_prospect->id : std::nullopt)))
{
    setObjectName(QStringLiteral("realEstateProspectFormPage"));
    // Archiving locks the activities. A new prospect has no record yet and so is not archived.
    m_archived = m_prospect && !m_prospect->active;
    // The unconfirmed save wins over the stored record for the field values, so the user finds
    // what was last sent. The title and the sections below still follow m_prospect.
    const std::optional<RealEstateProspect> shown = m_unconfirmed ? m_unconfirmed : m_prospect;
    // The form works with a day, so the time of the stored value is dropped here.
    m_nextFollowUpDate = shown && shown->nextFollowUpDate
        ? std::optional<QDate>(shown->nextFollowUpDate->date())
        : std::nullopt;
    // Created before the body, because the project field and the requirement card are both given
    // this list.
    m_projects = new ProspectProjectList(this);

    QPointer<RealEstateProspectFormPage> self = this;
    // The save action must stay last: saveButton finds it by that position.
    m_header = new EntityHeader(
        isEdit() ? QStringLiteral("Modifier le prospect") : QStringLiteral("Nouveau prospect"),
        QStringLiteral("Suivi du pipeline commercial immobilier"),
        { { QStringLiteral("Annuler"), QStringLiteral("close"),
              [self] {
                  if (self)
                      self->close();
              } },
            { QStringLiteral("Enregistrer"), QStringLiteral("check"),
                [self] {
                    if (self)
                        fireAndForget(self->submit());
                },
                true } },
        nullptr, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildBody());
    column->addWidget(scroll, 1);

    // A new prospect loads the projects alone. The requirement card and the activities exist in
    // edit mode only, so their loads must stay inside the condition.
    loadProjects();
    if (isEdit()) {
        m_requirement->load();
        loadActivities();
    }
}

RealEstateProspectFormPage::~RealEstateProspectFormPage() = default;

// The name field takes the focus the first time the page is shown. Later shows, such as a return
// from the matching units, leave the focus where the user had it.
void RealEstateProspectFormPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    m_fullName->setFocus(Qt::OtherFocusReason);
}

// Returns the body without a parent; the scroll area in the constructor takes it over. The
// follow-up date and the project list must be set before the call, as both are used while
// building.
QWidget* RealEstateProspectFormPage::buildBody()
{
    // The values come from the unconfirmed save, else the stored prospect, else an empty record,
    // so the code below needs no case for a new form.
    const RealEstateProspect shown = m_unconfirmed.value_or(m_prospect.value_or(RealEstateProspect {}));
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    auto* body = new QWidget;
    auto* outer = new QHBoxLayout(body);
    outer->setContentsMargins(20, 16, 20, 24);
    auto* content = new QWidget(body);
    content->setMaximumWidth(880);
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(
        infoBox(QStringLiteral("Enregistrez tout contact intéressé, même sans engagement. Faites-le "
                               "avancer dans le pipeline (Contacté → Visite → Négociation → Gagné) "
                               "depuis la liste des prospects."),
            "prospect_info", content));
    m_fullName = lineField("prospect_full_name", shown.fullName, content);
    column->addWidget(labelledFormField(QStringLiteral("Nom complet"), m_fullName, content));
    auto* row = new QWidget(content);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(12);
    m_phone = lineField("prospect_phone", text(shown.phone), row);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_email = lineField("prospect_email", text(shown.email), row);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    rowLayout->addWidget(labelledFormField(QStringLiteral("Téléphone"), m_phone, row), 1);
    rowLayout->addWidget(labelledFormField(QStringLiteral("Email (optionnel)"), m_email, row), 1);
    column->addWidget(row);
    m_project = new ProspectProjectField(m_projects, QStringLiteral("prospect_project"), content);
    // The id and the name come from the record itself, so the field does not wait for the project
    // list, which is requested after the body is built.
    m_project->setStored(shown.interestedProjectId, shown.interestedProjectName.value_or(QString()));
    column->addWidget(
        labelledFormField(QStringLiteral("Projet visé (optionnel)"), m_project->picker(), content));
    m_source = lineField("prospect_source", text(shown.source), content);
    column->addWidget(
        labelledFormField(QStringLiteral("Source (ex. salon, recommandation, site web)"), m_source, content));
    m_assignedTo = lineField("prospect_assigned_to", text(shown.assignedTo), content);
    column->addWidget(
        labelledFormField(QStringLiteral("Commercial en charge (optionnel)"), m_assignedTo, content));
    m_followUp = new QPushButton(content);
    m_followUp->setObjectName(QStringLiteral("prospect_follow_up"));
    m_followUp->setProperty("variant", QStringLiteral("outlined"));
    m_followUp->setIcon(
        MaterialIcons::icon(QStringLiteral("calendar_today"), palette().color(QPalette::ButtonText)));
    connect(m_followUp, &QPushButton::clicked, this, &RealEstateProspectFormPage::pickFollowUpDate);
    column->addWidget(m_followUp, 0, Qt::AlignLeft);
    // The button was made without a text and gets it here, from the date the constructor has set.
    showFollowUp();
    m_notes = new QPlainTextEdit(text(shown.notes), content);
    m_notes->setObjectName(QStringLiteral("prospect_notes"));
    m_notes->setTabChangesFocus(true);
    // Room for three lines and 16 pixels around them: with a line spacing of 17 the field is 67
    // high.
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 3 + 16);
    column->addWidget(labelledFormField(QStringLiteral("Notes (optionnel)"), m_notes, content));

    // A requirement belongs to a stored prospect, so a new form shows a notice in place of the
    // card and the activities.
    if (!isEdit()) {
        column->addWidget(infoBox(
            QStringLiteral("Enregistrez d'abord ce prospect pour pouvoir décrire son besoin immobilier."),
            "prospect_requirement_notice", content));
    } else {
        // The card shares the project list with the field above, so one load serves both.
        m_requirement = new ProspectRequirementCard(m_container, *m_prospect, m_projects, content);
        connect(m_requirement, &ProspectRequirementCard::matchingRequested, this,
            &RealEstateProspectFormPage::openMatchingUnits);
        column->addWidget(m_requirement);
        column->addWidget(buildActivitiesSection(content));
    }
    column->addStretch(1);
    return body;
}

// Builds the empty section: header, explanation, notice and a container for the rows.
// showActivities fills the last two, and an archived prospect gets a line saying that its
// activities can be read but not changed.
QWidget* RealEstateProspectFormPage::buildActivitiesSection(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("prospectActivitiesCard"));
    setRole(card, Role::card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* icon = new QLabel(card);
    icon->setPixmap(
        MaterialIcons::icon(QStringLiteral("groups"), AppTheme::colors().statusBlue).pixmap(22, 22));
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Activités"), card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    // An archived prospect gets no add button, which is why showActivities tests the pointer
    // before using it.
    if (!m_archived) {
        m_addActivity = new QPushButton(QStringLiteral("Ajouter"), card);
        m_addActivity->setObjectName(QStringLiteral("prospect_add_activity"));
        m_addActivity->setProperty("variant", QStringLiteral("outlined"));
        m_addActivity->setIcon(
            MaterialIcons::icon(QStringLiteral("add"), palette().color(QPalette::ButtonText)));
        connect(m_addActivity, &QPushButton::clicked, this, [this] { fireAndForget(addActivity()); });
        header->addWidget(m_addActivity);
    }
    column->addLayout(header);
    auto* subtitle = new QLabel(QStringLiteral("Appels, emails, WhatsApp, visites, rendez-vous, notes et "
                                               "relances enregistrés avec ce prospect."),
        card);
    subtitle->setWordWrap(true);
    setRole(subtitle, Role::muted);
    column->addWidget(subtitle);
    if (m_archived) {
        auto* locked = new QLabel(
            QStringLiteral("Ce prospect est archivé. Ses activités sont en lecture seule."), card);
        locked->setObjectName(QStringLiteral("prospect_activities_archived"));
        locked->setWordWrap(true);
        column->addWidget(locked);
    }
    // Stands in for the rows while they load, when there are none and when the load failed.
    m_activitiesNotice = new QLabel(card);
    m_activitiesNotice->setObjectName(QStringLiteral("prospect_activities_notice"));
    m_activitiesNotice->setWordWrap(true);
    column->addWidget(m_activitiesNotice);
    // The rows have a container of their own, so showActivities can empty its layout without
    // touching the header or the notice.
    m_activities = new QWidget(card);
    m_activities->setObjectName(QStringLiteral("prospect_activities"));
    m_activitiesLayout = new QVBoxLayout(m_activities);
    m_activitiesLayout->setContentsMargins(0, 0, 0, 0);
    m_activitiesLayout->setSpacing(8);
    column->addWidget(m_activities);
    return card;
}

// Relies on the order of the actions given to the header in the constructor. An action added after
// the save would be returned in its place.
QPushButton* RealEstateProspectFormPage::saveButton() const
{
    const QList<QPushButton*> buttons = m_header->buttons();
    return buttons.isEmpty() ? nullptr : buttons.last();
}

void RealEstateProspectFormPage::loadProjects()
{
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // A failed list offers no project; the rest of the page works.
    startTask(
        this, repository->getProjects(),
        [this](QList<RealEstateProject> projects) { m_projects->take(std::move(projects)); },
        [this](const std::exception_ptr&) { m_projects->take({}); });
}

// Clears the rows and shows the progress before asking for them again. A prospect that is not
// stored has no activities to ask for.
void RealEstateProspectFormPage::loadActivities()
{
    if (!m_prospect || !m_prospect->id)
        return;
    // Loads may overlap, since an operation can ask for one while another runs. If loads 3 and 4
    // are both out, the answer to 3 no longer equals m_activityGeneration and is dropped.
    const int generation = ++m_activityGeneration;
    // Rows unset and no failure text together mean loading. An empty list is different: it means
    // the answer came and held nothing.
    m_activityRows.reset();
    m_activityFailure.clear();
    showActivities();
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    startTask(
        this, repository->getProspectActivities(*m_prospect->id),
        [this, generation](QList<RealEstateProspectActivity> rows) {
            if (generation != m_activityGeneration)
                return;
            m_activityRows = std::move(rows);
            showActivities();
        },
        [this, generation](const std::exception_ptr& error) {
            if (generation != m_activityGeneration)
                return;
            m_activityFailure = QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(error);
            showActivities();
        });
}

// Asks whether the notice itself is hidden within its parent, not whether it is on screen, so the
// answer is right even while the page is not shown. Before the section is built, and while rows
// are listed, the text is empty.
QString RealEstateProspectFormPage::activitiesNotice() const
{
    return m_activitiesNotice && m_activitiesNotice->isVisibleTo(m_activitiesNotice->parentWidget())
        ? m_activitiesNotice->text()
        : QString();
}

// Draws the section again from the failure text, the rows and the busy flag. It can be called at
// any moment: without the section, as on a new prospect, it does nothing.
void RealEstateProspectFormPage::showActivities()
{
    if (!m_activities)
        return;
    // takeAt removes the item from the layout but leaves its widget a child of the container, so
    // both are deleted.
    while (QLayoutItem* item = m_activitiesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_addActivity)
        m_addActivity->setEnabled(!m_activityBusy);
    QString notice;
    Role role = Role::none;
    Tone tone = Tone::neutral;
    // The failure must be tested before the rows: after a failed load the rows are still unset,
    // and the other order would go on saying that they are loading.
    if (!m_activityFailure.isEmpty()) {
        notice = m_activityFailure;
        tone = Tone::danger;
    } else if (!m_activityRows) {
        notice = QStringLiteral("Chargement...");
    } else if (m_activityRows->isEmpty()) {
        notice = QStringLiteral("Aucune activité enregistrée pour l'instant.");
        role = Role::muted;
    }
    setRole(m_activitiesNotice, role);
    setTone(m_activitiesNotice, tone);
    m_activitiesNotice->setText(notice);
    m_activitiesNotice->setVisible(!notice.isEmpty());
    // An empty notice means there are rows, so m_activityRows can be read without a test below.
    if (!notice.isEmpty())
        return;
    QPointer<RealEstateProspectFormPage> self = this;
    // The callbacks copy the activity or its id, because a reload replaces the rows they came
    // from. Completing and cancelling need an id and do nothing for an activity without one.
    for (const RealEstateProspectActivity& activity : *m_activityRows) {
        ProspectActivityTile::Actions actions {
            .onEdit =
                [self, activity] {
                    if (self)
                        fireAndForget(self->editActivity(activity));
                },
            .onComplete =
                [self, id = activity.id] {
                    if (self && id)
                        fireAndForget(self->completeActivity(*id));
                },
            .onCancel =
                [self, id = activity.id] {
                    if (self && id)
                        fireAndForget(self->cancelActivity(*id));
                },
        };
        // The tile receives the busy flag when it is made. A change of the flag therefore takes
        // effect by drawing the list again, as holdingBusy does on both sides of an operation.
        m_activitiesLayout->addWidget(new ProspectActivityTile(
            activity, m_archived, m_activityBusy, false, std::move(actions), m_activities));
    }
}

// Runs one activity operation at a time and hands it the prospect's id and a way to reload the
// list. The operation is taken by value so that it, and what it captured, stays in this
// coroutine's frame until the wait is over.
template <class Operation> QCoro::Task<> RealEstateProspectFormPage::holdingBusy(Operation operation)
{
    // A second operation started during the first ends here without a message. So does one on a
    // prospect that is not stored yet.
    if (m_activityBusy || !m_prospect || !m_prospect->id)
        co_return;
    const QPointer<RealEstateProspectFormPage> self = this;
    m_activityBusy = true;
    showActivities();
    // The operation chooses when to reload. Rows that arrive before it ends are drawn with the
    // busy flag still set, and the last call below draws them again without it.
    const auto reload = [self] {
        if (self)
            self->loadActivities();
    };
    QCoro::Task<> running = operation(*m_prospect->id, reload);
    co_await running;
    // The page may have been closed while the operation ran, and its members may be read only
    // after this test.
    if (!self)
        co_return;
    m_activityBusy = false;
    showActivities();
}

// Passes on the ids already listed. Rows with ids 4 and 7 and one without an id give the set 4, 7.
// If the list has not loaded the set stays unset, which is not the same as an empty set, where the
// list is known to hold nothing.
QCoro::Task<> RealEstateProspectFormPage::addActivity()
{
    ProviderContainer& container = m_container;
    return holdingBusy([this, &container](qint64 prospectId, std::function<void()> reload) {
        std::optional<QSet<qint64>> known;
        if (m_activityRows) {
            known.emplace();
            for (const RealEstateProspectActivity& shown : *m_activityRows)
                if (shown.id)
                    known->insert(*shown.id);
        }
        return showActivityFormDialogAndSave(
            this, container, prospectId, std::move(reload), std::nullopt, std::move(known));
    });
}

// Opens the same dialog as addActivity, with the activity to edit in place of none. It is copied
// into the operation because the row it came from may be redrawn meanwhile.
QCoro::Task<> RealEstateProspectFormPage::editActivity(RealEstateProspectActivity activity)
{
    ProviderContainer& container = m_container;
    return holdingBusy([this, &container, activity](qint64 prospectId, std::function<void()> reload) {
        return showActivityFormDialogAndSave(this, container, prospectId, std::move(reload), activity);
    });
}

// Completing works from the id alone. It goes through holdingBusy as the other actions do, so it
// cannot overlap an edit or a cancellation.
QCoro::Task<> RealEstateProspectFormPage::completeActivity(qint64 activityId)
{
    ProviderContainer& container = m_container;
    return holdingBusy([this, &container, activityId](qint64 prospectId, std::function<void()> reload) {
        return completeActivityAndSave(this, container, prospectId, activityId, std::move(reload));
    });
}

QCoro::Task<> RealEstateProspectFormPage::cancelActivity(qint64 activityId)
{
    ProviderContainer& container = m_container;
    return holdingBusy([this, &container, activityId](qint64 prospectId, std::function<void()> reload) {
        return cancelActivityAndSave(this, container, prospectId, activityId, std::move(reload));
    });
}

// Changes the date and the button's text together, since the button is where the form shows the
// date.
void RealEstateProspectFormPage::setNextFollowUpDate(const QDate& day)
{
    m_nextFollowUpDate = day;
    showFollowUp();
}

void RealEstateProspectFormPage::showFollowUp()
{
    m_followUp->setText(m_nextFollowUpDate
            ? QStringLiteral("Prochain suivi : ") + DayText::slashed(*m_nextFollowUpDate)
            : QStringLiteral("Programmer un prochain suivi (optionnel)"));
}

// The picker covers 1 January 2000 to 1 January 2100 and opens with an invalid date when none is
// set. The form changes in the callback, which receives the day picked.
void RealEstateProspectFormPage::pickFollowUpDate()
{
    pickDay(this,
        DayPickerOptions { .initial = m_nextFollowUpDate.value_or(QDate()),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [this](QDate day) { setNextFollowUpDate(day); });
}

// Collects the fields into a new record. It starts from an empty one, so a field added to the form
// must also be copied here or it will not be sent.
RealEstateProspect RealEstateProspectFormPage::prospectToSend() const
{
    RealEstateProspect p;
    if (m_prospect) {
        p.id = m_prospect->id;
        // The form does not edit the status: a stored prospect keeps its own, and a new one starts
        // as NEW.
        p.status = m_prospect->status;
    } else {
        p.status = QStringLiteral("NEW");
    }
    p.fullName = m_fullName->text().trimmed();
    p.phone = trimmedOrNone(m_phone->text());
    p.email = trimmedOrNone(m_email->text());
    p.source = trimmedOrNone(m_source->text());
    p.assignedTo = trimmedOrNone(m_assignedTo->text());
    p.notes = trimmedOrNone(m_notes->toPlainText());
    // Untouched, the stored project is sent even before the list has arrived.
    p.interestedProjectId = m_project->chosenId();
    // The day goes out as its midnight, so 12 March is sent as 12 March 00:00. The constructor
    // reads the date part back, which gives the same day again.
    if (m_nextFollowUpDate)
        p.nextFollowUpDate = m_nextFollowUpDate->startOfDay();
    return p;
}

// Brings the save button in line with m_saving, so it is called after each change of the flag.
void RealEstateProspectFormPage::showSaving()
{
    if (QPushButton* save = saveButton()) {
        save->setText(m_saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer"));
        save->setEnabled(!m_saving);
    }
}

// Checks the name, then creates the prospect, updates it, or does both in one call. The outcome is
// read afterwards in one place: success closes the page, while an unknown outcome or a failure
// shows a message and keeps the form open.
QCoro::Task<> RealEstateProspectFormPage::submit()
{
    if (m_saving)
        co_return;
    // The fields are read once, before any wait, so what is typed during the save is not mixed
    // into it.
    RealEstateProspect record = prospectToSend();
    if (record.fullName.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Indiquez le nom du prospect."));
        co_return;
    }
    const QPointer<RealEstateProspectFormPage> self = this;
    // Taken before the writes, so a creation that goes on to an update within this call is still
    // announced as an addition.
    const bool edit = isEdit();
    // An earlier press may have created the prospect and then failed on its update. The id it left
    // makes this press an update too, where a creation would make a second prospect.
    if (m_madeId)
        record.id = m_madeId;
    // The save lives in the user's unconfirmed writes, past this page: a form opened again over a
    // creation left unknown sends it again under its key, so the server makes one prospect; one
    // typed since goes once that one is settled, as its update.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QPointer<RealEstateProspectController> prospects
        = m_container.notifier(realEstateProspectControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // Set before the first wait, so a second press ends at the test above.
    m_saving = true;
    showSaving();
    WriteResult<RealEstateProspect> result;
    bool update = record.id.has_value();
    if (!update) {
        const QString target = prospectTarget(std::nullopt);
        const WriteIntent intent = writes.take(target);
        // Kept before it is sent: if the page closes during the wait, the next form on the same
        // target finds this record in the constructor.
        writes.keep(target, record);
        QCoro::Task<WriteResult<RealEstateProspect>> creating
            = writeProspect(prospects, repository, intent, record);
        result = co_await creating;
        // An intent still pending means the outcome is unknown, so the record stays for another
        // try. A settled one is dropped. This comes before the test of the page because it must
        // happen even when the page is gone.
        if (!intent.isPending())
            writes.forget(target);
        if (!self)
            co_return;
        // The creation turned out to be one sent earlier, so what was typed since has yet to go.
        // If that creation left prospect 12 without a phone and one has been entered since, the
        // update that follows carries it to 12.
        if (result.earlierIsSaved() && result.record && result.record->id) {
            // From here the form edits the prospect the server made.
            m_madeId = result.record->id;
            record.id = m_madeId;
            update = true;
        }
    }
    if (update) {
        // The prospect's update, one intent per body: the same body again goes under its key
        // while its outcome is unknown, one changed since is another update.
        const QString target = prospectTarget(record.id);
        if (const std::optional<RealEstateProspect> sent = writes.first<RealEstateProspect>(target);
            sent && !holdsSentProspect(*sent, record))
            writes.forget(target);
        const WriteIntent intent = writes.take(target);
        writes.keep(target, record);
        QCoro::Task<WriteResult<RealEstateProspect>> updating
            = writeProspect(prospects, repository, intent, record);
        // This result replaces the creation's when both were sent, so the message below reports
        // the update.
        result = co_await updating;
        if (!intent.isPending())
            writes.forget(target);
        if (!self)
            co_return;
    }
    // A write reported as already done counts as success only if the stored prospect was also
    // found.
    const auto done = [&result] {
        return result.isSaved() || (result.status == WriteStatus::alreadyDone && result.found);
    };
    // Asked for again after the waits, and tested below before use, since the pointer may have
    // become null.
    QPointer<RealEstateProspectController> controller
        = m_container.notifier(realEstateProspectControllerProvider);
    m_saving = false;
    showSaving();
    if (done()) {
        // Found by reading back: the list was not read again after it.
        if (result.status != WriteStatus::saved && controller)
            fireAndForget(controller->loadPage());
        // Shown before closing, while the page is still there to show it from.
        SnackbarUtil::showSuccess(
            this, edit ? QStringLiteral("Prospect mis à jour.") : QStringLiteral("Prospect ajouté."));
        close();
        co_return;
    }
    // The form stays open and the record stays among the unconfirmed writes, so saving again can
    // continue the same write.
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(this, writeFailureWords(result));
        co_return;
    }
    // The failure was carried in the result; throwing it again separates the server's refusals
    // from other errors.
    try {
        std::rethrow_exception(result.failure);
    } catch (const ApiError& error) {
        // The two business refusals leave the form open for correction; another conflict means the
        // record changed elsewhere, and the caller shows it once the form is closed.
        const QString code = error.code().value_or(QString());
        if (error.status() == 409 && code != u"APP_3434" && code != u"APP_3435")
            SnackbarUtil::showConflict(this, failureWords(error), [self] {
                if (self)
                    self->close();
            });
        else
            SnackbarUtil::showApiError(this, error);
    } catch (...) {
        SnackbarUtil::showException(this, std::current_exception());
    }
}

// Names the slot a save is kept under: id 42 gives real-estate/prospects/42/update, no id gives
// real-estate/prospects/new. New prospects share one slot, so a new form opens on the creation
// left unconfirmed by the last one. The constructor and submit must build the name the same way,
// or the save would not be found.
QString RealEstateProspectFormPage::prospectTarget(std::optional<qint64> id)
{
    return id ? QStringLiteral("real-estate/prospects/%1/update").arg(*id)
              : QStringLiteral("real-estate/prospects/new");
}

// Sends the prospect as it was when the form opened. What has been typed since and not saved does
// not go with it.
void RealEstateProspectFormPage::openMatchingUnits()
{
    if (!m_prospect)
        return;
    m_container.read(navServiceProvider)
        ->pushRoute(QString::fromLatin1(kRealEstateMatchingUnitsRoute),
            { { QStringLiteral("prospect"), RealEstateProspectModel::toPageJson(*m_prospect) } });
}

// Hides QWidget::close in this class. The page leaves through its navigator and stays as it is
// when it has none.
void RealEstateProspectFormPage::close()
{
    if (Navigator* navigator = Navigator::of(this))
        navigator->maybePop();
}

} // namespace zantiro
