#include "features/real_estate/presentation/project_create/planning_step.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/alive_guard.h"
#include "core/async/fire_and_forget.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_project_phase_model.h"
#include "features/real_estate/presentation/project_create/planning_alerts.h"
#include "features/real_estate/presentation/project_create/planning_figures.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/presentation/widgets/phase_form_dialog.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <memory>
#include <utility>

#include <algorithm>

namespace zantiro {

using namespace project_create;
using Phase = RealEstateProjectPhase;
using DateField = std::optional<QDateTime> ProjectCreateState::*;

namespace {

struct DateItem {
    const char16_t* label;
    const char* icon;
    DateField field;
    const char16_t* node; // none: not on the timeline
};

const QList<DateItem>& dateItems()
{
    static const QList<DateItem> items {
        { u"Acquisition terrain", "map", &ProjectCreateState::landAcquisitionDate, u"Terrain" },
        { u"Permis de construire", "gavel", &ProjectCreateState::buildingPermitDate, u"Permis" },
        { u"Début chantier", "construction", &ProjectCreateState::startDate, u"Début chantier" },
        { u"Fin gros œuvre", "domain", &ProjectCreateState::structuralWorkEndDate, u"Gros œuvre" },
        { u"Début second œuvre", "architecture", &ProjectCreateState::secondWorkStartDate, nullptr },
        { u"Fin second œuvre", "apartment", &ProjectCreateState::secondWorkEndDate, u"Second œuvre" },
        { u"Début finitions", "diamond", &ProjectCreateState::finishingStartDate, u"Finitions" },
        { u"Livraison prévisionnelle", "local_shipping", &ProjectCreateState::plannedEndDate, u"Livraison" },
        { u"Remise des clés", "lock_open", &ProjectCreateState::keyHandoverDate, u"Remise clés" },
    };
    return items;
}

QWidget* framed(const QString& name, const QColor& tint, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                             .arg(name, kit::tint(tint, 0.08).name(QColor::HexArgb),
                                 kit::tint(tint, 0.35).name(QColor::HexArgb)));
    return frame;
}

QLabel* bold(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QColor milestoneStatusColor(const QString& status)
{
    if (status == u"Terminé")
        return kWizardGreen;
    if (status == u"En cours")
        return kAccent;
    if (status == u"En retard")
        return kWizardRed;
    return kWizardLightGrey;
}

QString statusIcon(const QString& status)
{
    if (status == u"Terminé")
        return QStringLiteral("check_circle");
    if (status == u"En cours")
        return QStringLiteral("timelapse");
    if (status == u"En retard")
        return QStringLiteral("error_outline");
    return QStringLiteral("radio_button_unchecked");
}

} // namespace

ProjectPlanningStep::ProjectPlanningStep(
    ProviderContainer& container, Clock& clock, std::function<void()> saveDraft, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clock(clock)
    , m_saveDraft(std::move(saveDraft))
{
    setObjectName(QStringLiteral("projectCreatePlanningStep"));
    m_box = new QVBoxLayout(this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_placeholder = saveFirstCard(
        QStringLiteral("projectCreateSaveFirst4"), QStringLiteral("calendar_today"),
        QStringLiteral(
            "Le planning est rattaché à un projet existant. Enregistrez un brouillon depuis l'étape 1 "
            "pour accéder ici à la planification complète du chantier."),
        [this] {
            if (m_saveDraft)
                m_saveDraft();
        },
        this);
    m_box->addWidget(m_placeholder);
    const auto again = [this](const auto&) { render(); };
    m_state = m_container.listen(projectCreateControllerProvider, again);
    m_phases = m_container.listen(realEstateProjectPhaseControllerProvider, again);
    render();
}

void ProjectPlanningStep::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    render();
}

QList<Phase> ProjectPlanningStep::phases() const
{
    RealEstateProjectPhaseController* holder = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        return {};
    const auto& state = holder->state();
    if (state.isLoading() || !state.hasValue() || state.hasError())
        return {};
    return state.value()->content;
}

void ProjectPlanningStep::render()
{
    ProjectCreateController* controller = m_container.notifier(projectCreateControllerProvider);
    if (!controller)
        return;
    const ProjectCreateState& state = controller->state();
    const bool saved = state.draftProjectId.has_value();
    m_placeholder->setVisible(!saved);
    if (!saved) {
        if (m_content) {
            m_content->hide();
            m_content->deleteLater();
            m_content = nullptr;
        }
        return;
    }
    // A hidden step neither loads nor builds; it does when it shows.
    if (!isVisible())
        return;
    if (RealEstateProjectPhaseController* holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider))
        holder->setProject(*state.draftProjectId);
    // The rebuilt column gives the focus back to the control that had it.
    QWidget* focused = m_content ? m_content->focusWidget() : nullptr;
    const QString focusName = focused && focused->hasFocus() ? focused->objectName() : QString();
    const QVariant focusKey = focused ? focused->property("planningKey") : QVariant();
    QWidget* content = buildContent(state, *state.draftProjectId);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_box->addWidget(content);
    if (!focusName.isEmpty())
        for (QWidget* w : content->findChildren<QWidget*>(focusName))
            if (w->property("planningKey") == focusKey) {
                w->setFocus();
                break;
            }
}

QWidget* ProjectPlanningStep::buildContent(const ProjectCreateState& state, qint64 projectId)
{
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("planningContent"));
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    const QList<Phase> list = phases();
    box->addWidget(
        stepBanner(QStringLiteral("Vous pouvez modifier ce planning pendant toute la durée du chantier "
                                  "— l'ERP l'utilisera pour générer des alertes et mesurer "
                                  "l'avancement."),
            content));
    box->addWidget(stepHeading(QStringLiteral("1. Dates principales du projet"), content));
    box->addWidget(buildDateGrid(state));
    box->addWidget(stepHeading(QStringLiteral("2. Frise chronologique du projet"), content));
    box->addWidget(buildTimeline(state));
    box->addWidget(stepHeading(QStringLiteral("3. Jalons clés"), content));
    box->addWidget(buildMilestones(state, list));
    auto* phasesRow = new QHBoxLayout;
    phasesRow->addWidget(stepHeading(QStringLiteral("4. Phases du chantier"), content), 1);
    auto* add = new QPushButton(
        kit::icon(QStringLiteral("add"), kAccent), QStringLiteral("Ajouter une phase"), content);
    add->setObjectName(QStringLiteral("planningAddPhase"));
    add->setFlat(true);
    QPointer<ProjectPlanningStep> self = this;
    connect(add, &QPushButton::clicked, this, [self, projectId] {
        if (self)
            fireAndForget(self->openAddPhase(projectId));
    });
    phasesRow->addWidget(add);
    box->addLayout(phasesRow);
    box->addWidget(buildPhasesTable(list));
    box->addWidget(stepHeading(QStringLiteral("5. Alertes et cohérence"), content));
    box->addWidget(buildAlerts(state));
    box->addStretch(1);
    return content;
}

QWidget* ProjectPlanningStep::buildDateGrid(const ProjectCreateState& state)
{
    QList<QWidget*> cards;
    int index = 0;
    for (const DateItem& item : dateItems()) {
        const std::optional<QDateTime> current = state.*item.field;
        const DateField field = item.field;
        QPointer<ProjectPlanningStep> self = this;
        auto* card = new TapArea([self, current, field] {
            if (self)
                self->pickPlanningDate(current, field);
        });
        card->setObjectName(QStringLiteral("planningDateCard"));
        card->setFocusPolicy(Qt::StrongFocus);
        card->setProperty("planningKey", index++);
        card->setProperty("label", QString::fromUtf16(item.label));
        card->setCursor(Qt::PointingHandCursor);
        card->setStyleSheet(
            QStringLiteral("#planningDateCard { background: white; border: 1px solid #E0E0E0; "
                           "border-radius: 10px; } #planningDateCard:focus { border: 2px solid "
                           "%1; }")
                .arg(kAccent.name()));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        auto* icon = new QLabel(card);
        icon->setPixmap(kit::icon(QString::fromLatin1(item.icon), kAccent).pixmap(20, 20));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->addWidget(new QLabel(QString::fromUtf16(item.label), card));
        auto* date = new QLabel(current ? dayText(current) : QStringLiteral("Non définie"), card);
        date->setObjectName(QStringLiteral("planningDateValue"));
        if (!current)
            date->setStyleSheet(QStringLiteral("color: %1;").arg(kWizardLightGrey.name()));
        else
            date->setFont(bold(QString(), card)->font());
        words->addWidget(date);
        row->addLayout(words, 1);
        cards.append(card);
    }
    return new ColumnsGrid(cards, 4, nullptr);
}

QWidget* ProjectPlanningStep::buildTimeline(const ProjectCreateState& state)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("planningTimeline"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(4);
    bool first = true;
    bool leftSet = false;
    for (const DateItem& item : dateItems()) {
        if (!item.node)
            continue;
        const std::optional<QDateTime> date = state.*item.field;
        if (!first) {
            auto* connector = new QFrame(row);
            connector->setObjectName(QStringLiteral("planningConnector"));
            connector->setProperty("set", leftSet);
            connector->setFixedSize(28, 3);
            connector->setStyleSheet(
                QStringLiteral("background: %1;").arg((leftSet ? kAccent : QColor(0xE0, 0xE0, 0xE0)).name()));
            line->addWidget(connector, 0, Qt::AlignTop);
            line->itemAt(line->count() - 1)->widget()->setContentsMargins(0, 18, 0, 0);
        }
        first = false;
        leftSet = date.has_value();
        auto* node = new QWidget(row);
        node->setObjectName(QStringLiteral("planningNode"));
        node->setProperty("set", leftSet);
        auto* column = new QVBoxLayout(node);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        auto* badge = new QLabel(node);
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;")
                                 .arg((leftSet ? kAccent : QColor(0xEE, 0xEE, 0xEE)).name()));
        badge->setPixmap(
            kit::icon(QString::fromLatin1(item.icon), leftSet ? Qt::white : kWizardLightGrey).pixmap(20, 20));
        column->addWidget(badge, 0, Qt::AlignHCenter);
        auto* label = new QLabel(QString::fromUtf16(item.node), node);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFixedWidth(84);
        column->addWidget(label, 0, Qt::AlignHCenter);
        auto* when = new QLabel(date ? dayText(date) : kNone, node);
        when->setObjectName(QStringLiteral("planningNodeDate"));
        when->setAlignment(Qt::AlignCenter);
        column->addWidget(when, 0, Qt::AlignHCenter);
        line->addWidget(node);
    }
    line->addStretch(1);
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height() + 16);
    return scroll;
}

QWidget* ProjectPlanningStep::buildMilestones(const ProjectCreateState& state, const QList<Phase>& list)
{
    QList<QWidget*> cards;
    for (const Milestone& milestone : milestones(list, state, m_clock.now())) {
        auto* card = framed(QStringLiteral("planningMilestone"), QColor(0xE0, 0xE0, 0xE0), nullptr);
        card->setProperty("label", milestone.label);
        card->setProperty("status", milestone.status);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 10, 12, 10);
        column->addWidget(bold(milestone.label, card));
        auto* statusRow = new QHBoxLayout;
        const QColor colour = milestoneStatusColor(milestone.status);
        auto* icon = new QLabel(card);
        icon->setPixmap(kit::icon(statusIcon(milestone.status), colour).pixmap(16, 16));
        statusRow->addWidget(icon);
        auto* text = new QLabel(milestone.status, card);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        statusRow->addWidget(text, 1);
        column->addLayout(statusRow);
        cards.append(card);
    }
    return new ColumnsGrid(cards, 4, nullptr);
}

QWidget* ProjectPlanningStep::buildPhasesTable(const QList<Phase>& list)
{
    if (list.isEmpty()) {
        auto* box = framed(QStringLiteral("planningNoPhase"), QColor(0xE0, 0xE0, 0xE0), nullptr);
        auto* column = new QVBoxLayout(box);
        auto* text = new QLabel(
            QStringLiteral("Aucune phase définie — ajoutez la première phase du chantier ci-dessus."), box);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        return box;
    }
    auto* table = new QTableWidget(int(list.size()), 8);
    table->setObjectName(QStringLiteral("planningPhases"));
    table->setHorizontalHeaderLabels({ QStringLiteral("Phase"), QStringLiteral("Responsable"),
        QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Durée"), QStringLiteral("Statut"),
        QStringLiteral("Commentaires"), QStringLiteral("Actions") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QList<int> widths { 170, 120, 90, 90, 70, 100, 160, 90 };
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    table->horizontalHeader()->setStretchLastSection(true);
    QPointer<ProjectPlanningStep> self = this;
    for (int r = 0; r < list.size(); ++r) {
        const Phase& phase = list.at(r);
        const auto cell = [&](int c, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(text);
            table->setItem(r, c, item);
        };
        cell(0, phase.label);
        cell(1, phase.responsible && !phase.responsible->isEmpty() ? *phase.responsible : kNone);
        cell(2, phase.startDate ? dayText(phase.startDate) : kNone);
        cell(3, phase.endDate ? dayText(phase.endDate) : kNone);
        cell(4, phaseDurationText(phase));
        const QColor chip = phase.late       ? kWizardRed
            : phase.status == u"DONE"        ? kWizardGreen
            : phase.status == u"IN_PROGRESS" ? kAccent
                                             : kWizardLightGrey;
        auto* badgeHolder = new QWidget(table);
        auto* badgeBox = new QHBoxLayout(badgeHolder);
        badgeBox->setContentsMargins(4, 2, 4, 2);
        auto* badge = new StatusBadge(phase.displayStatusLabel(), chip, badgeHolder);
        badge->setObjectName(QStringLiteral("planningPhaseStatus"));
        badgeBox->addWidget(badge);
        badgeBox->addStretch(1);
        table->setCellWidget(r, 5, badgeHolder);
        const QString comments = phase.comments && !phase.comments->isEmpty() ? *phase.comments : kNone;
        cell(6, QFontMetrics(table->font()).elidedText(comments.simplified(), Qt::ElideRight, 150));
        table->item(r, 6)->setToolTip(comments);
        auto* actions = new QWidget(table);
        auto* actionsBox = new QHBoxLayout(actions);
        actionsBox->setContentsMargins(2, 0, 2, 0);
        auto* edit = new QToolButton(actions);
        edit->setObjectName(QStringLiteral("planningPhaseEdit"));
        edit->setProperty("planningKey", r);
        edit->setToolTip(QStringLiteral("Modifier"));
        edit->setAccessibleName(QStringLiteral("Modifier"));
        edit->setIcon(kit::icon(QStringLiteral("edit"), kAccent));
        edit->setAutoRaise(true);
        connect(edit, &QToolButton::clicked, this, [self, phase] {
            if (self)
                fireAndForget(self->editPhase(phase));
        });
        auto* remove = new QToolButton(actions);
        remove->setObjectName(QStringLiteral("planningPhaseDelete"));
        remove->setProperty("planningKey", r);
        remove->setToolTip(QStringLiteral("Supprimer"));
        remove->setAccessibleName(QStringLiteral("Supprimer"));
        remove->setIcon(kit::icon(QStringLiteral("delete"), kWizardRed));
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [self, phase] {
            if (self)
                self->deletePhase(phase);
        });
        actionsBox->addWidget(edit);
        actionsBox->addWidget(remove);
        actionsBox->addStretch(1);
        table->setCellWidget(r, 7, actions);
    }
    table->resizeRowsToContents();
    int height = table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    table->setFixedHeight(height + table->horizontalScrollBar()->sizeHint().height());
    return table;
}

QWidget* ProjectPlanningStep::buildAlerts(const ProjectCreateState& state)
{
    QList<QWidget*> cards;
    const auto alertCard
        = [](const QString& name, const QColor& tint, const QString& title, const QString& text) {
              QWidget* card = framed(name, tint, nullptr);
              card->setProperty("title", title);
              card->setProperty("text", text);
              auto* column = new QVBoxLayout(card);
              column->setContentsMargins(12, 10, 12, 10);
              QLabel* heading = bold(title, card);
              heading->setStyleSheet(QStringLiteral("color: %1;").arg(tint.name()));
              column->addWidget(heading);
              auto* words = new QLabel(text, card);
              words->setWordWrap(true);
              column->addWidget(words);
              return card;
          };
    const QStringList alerts = planningAlerts(state);
    if (alerts.isEmpty())
        cards.append(alertCard(QStringLiteral("planningAlert"), kWizardGreen,
            QStringLiteral("Planning cohérent"), QStringLiteral("Aucune incohérence majeure détectée.")));
    for (const QString& alert : alerts)
        cards.append(alertCard(
            QStringLiteral("planningAlert"), kWizardRed, QStringLiteral("Incohérence détectée"), alert));
    if (state.startDate && state.plannedEndDate)
        cards.append(
            alertCard(QStringLiteral("planningAlert"), kAccent, QStringLiteral("Durée totale du projet"),
                QString::number(wholeDays(*state.startDate, *state.plannedEndDate))
                    + QStringLiteral(" jours (du ") + dayText(state.startDate) + QStringLiteral(" au ")
                    + dayText(state.plannedEndDate) + QStringLiteral(")")));
    return new ColumnsGrid(cards, 3, nullptr);
}

void ProjectPlanningStep::pickPlanningDate(std::optional<QDateTime> current, DateField field)
{
    QPointer<ProjectCreateController> controller = m_container.notifier(projectCreateControllerProvider);
    // Set or changed here, never cleared.
    pickDay(this,
        { .initial = current ? current->date() : m_clock.now().date(),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [controller, field](QDate day) {
            if (controller)
                controller->mutate([field, day](ProjectCreateState state) {
                    state.*field = QDateTime(day, QTime(0, 0));
                    return state;
                });
        });
}

QCoro::Task<> ProjectPlanningStep::runPhaseWrite(QByteArray subject,
    std::function<QCoro::Task<>(IdempotencyKey)> attempt, std::function<QCoro::Task<bool>()> readBack)
{
    QPointer<ProjectPlanningStep> self = this;
    QCoro::Task<WriteResult<void>> writing = writeOnce(m_writes.take(subject), attempt, readBack);
    const WriteResult<void> result = co_await writing;
    if (!self)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    // Found after a lost answer, or refused as done: the phases as the server holds them.
    if (holder && (result.status == WriteStatus::found || result.status == WriteStatus::alreadyDone))
        fireAndForget(holder->loadPage());
    if (!result.isSaved() && window() && window()->isVisible())
        SnackbarUtil::showError(this, writeFailureWords(result));
}

namespace {

QByteArray phaseSubject(const RealEstateProjectPhase& phase)
{
    return QJsonDocument(RealEstateProjectPhaseModel::toJson(phase)).toJson(QJsonDocument::Compact);
}

// Whether the project's phases hold one that `match` accepts.
QCoro::Task<bool> phasesHold(std::shared_ptr<RealEstateRepository> repository, qint64 projectId,
    std::function<bool(const RealEstateProjectPhase&)> match)
{
    QCoro::Task<QList<RealEstateProjectPhase>> reading = repository->getProjectPhases(projectId);
    const QList<RealEstateProjectPhase> phases = co_await reading;
    co_return std::ranges::any_of(phases, match);
}

bool samePhase(const RealEstateProjectPhase& stored, const RealEstateProjectPhase& sent)
{
    return stored.label == sent.label && stored.status == sent.status && stored.startDate == sent.startDate
        && stored.endDate == sent.endDate && stored.responsible == sent.responsible;
}

} // namespace

QCoro::Task<> ProjectPlanningStep::openAddPhase(qint64 projectId)
{
    // The dialog goes with the step: its wait may end while the step is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new PhaseFormDialog(m_container, projectId, std::nullopt, this);
    const auto answer = std::make_shared<std::optional<Phase>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    co_await waiting;
    if (!alive)
        co_return;
    dialog->deleteLater();
    const std::optional<Phase> phase = *answer;
    if (!phase)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        co_return;
    const Phase sent = *phase;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    QCoro::Task<> running = runPhaseWrite(
        phaseSubject(sent),
        [holder, sent](IdempotencyKey key) -> QCoro::Task<> {
            QCoro::Task<Phase> creating = holder->create(sent, std::move(key));
            co_await creating;
        },
        [repository, sent] {
            return phasesHold(
                repository, sent.projectId, [sent](const Phase& p) { return samePhase(p, sent); });
        });
    co_await running;
}

QCoro::Task<> ProjectPlanningStep::editPhase(Phase phase)
{
    // The dialog goes with the step: its wait may end while the step is being destroyed.
    const AliveGuard alive(this);
    auto* dialog = new PhaseFormDialog(m_container, phase.projectId, phase, this);
    const auto answer = std::make_shared<std::optional<Phase>>();
    connect(dialog, &QDialog::accepted, dialog, [answer, dialog] { *answer = dialog->result(); });
    QCoro::Task<bool> waiting = awaitDialog(dialog);
    co_await waiting;
    if (!alive)
        co_return;
    dialog->deleteLater();
    const std::optional<Phase> edited = *answer;
    if (!edited || !phase.id)
        co_return;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!holder)
        co_return;
    const Phase sent = *edited;
    const qint64 id = *phase.id;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    QCoro::Task<> running = runPhaseWrite(
        phaseSubject(sent) + QByteArray::number(id),
        [holder, id, sent](IdempotencyKey key) -> QCoro::Task<> {
            QCoro::Task<Phase> updating = holder->update(id, sent, std::move(key));
            co_await updating;
        },
        [repository, id, sent] {
            return phasesHold(repository, sent.projectId,
                [id, sent](const Phase& p) { return p.id == id && samePhase(p, sent); });
        });
    co_await running;
}

void ProjectPlanningStep::deletePhase(const Phase& phase)
{
    QPointer<ProjectPlanningStep> self = this;
    QPointer<RealEstateProjectPhaseController> holder
        = m_container.notifier(realEstateProjectPhaseControllerProvider);
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer la phase \"") + phase.label + QStringLiteral("\" ?"),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("phase_delete_confirmation"),
            .destructive = true },
        [self, holder, id = phase.id, projectId = phase.projectId] {
            // A phase the server never numbered has nothing to delete.
            if (!self || !id || !holder)
                return;
            const std::shared_ptr<RealEstateRepository> repository
                = self->m_container.read(realEstateRepositoryProvider);
            fireAndForget(self->runPhaseWrite(
                "DELETE " + QByteArray::number(*id),
                [holder, id](IdempotencyKey key) { return holder->deleteItem(*id, std::move(key)); },
                [repository, projectId, id]() -> QCoro::Task<bool> {
                    QCoro::Task<bool> holding
                        = phasesHold(repository, projectId, [id](const Phase& p) { return p.id == id; });
                    co_return !co_await holding;
                }));
        });
}

} // namespace zantiro
