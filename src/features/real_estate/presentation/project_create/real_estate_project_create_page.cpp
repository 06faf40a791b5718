#include "features/real_estate/presentation/project_create/real_estate_project_create_page.h"

#include "common/attachments/attachment_providers.h"
#include "common/attachments/attachment_remote_datasource.h"
#include "common/widgets/amount_input.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/app_stepper.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/kit/entity_header.h"
#include "common/widgets/kit/section_card.h"
#include "common/widgets/labelled_field.h"
#include "common/widgets/number_field.h"
#include "common/widgets/snackbar.h"
#include "common/widgets/snackbar_host.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/ui/platform/file_picker.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_project_model.h"
#include "features/real_estate/presentation/project_create/budget_step.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/documents_step.h"
#include "features/real_estate/presentation/project_create/employee_picker_field.h"
#include "features/real_estate/presentation/project_create/planning_step.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/project_map_preview.h"
#include "features/real_estate/presentation/project_create/step_side_cards.h"
#include "features/real_estate/presentation/project_create/validation_step.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCompleter>
#include <QCoroSignal>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTextEdit>
#include <QTimer>

#include <chrono>

namespace zantiro {

namespace {

using namespace std::chrono_literals;
using namespace project_create;

constexpr std::chrono::milliseconds kAutosaveDelay = 4s;
constexpr std::chrono::milliseconds kStepMessageDuration = 3s;
constexpr int kSidebarFrom = 980;
constexpr int kSidebarWidth = 320;
constexpr int kDescriptionLimit = 500;

const QStringList& governorates()
{
    static const QStringList names { QStringLiteral("Ariana"), QStringLiteral("Béja"),
        QStringLiteral("Ben Arous"), QStringLiteral("Bizerte"), QStringLiteral("Gabès"),
        QStringLiteral("Gafsa"), QStringLiteral("Jendouba"), QStringLiteral("Kairouan"),
        QStringLiteral("Kasserine"), QStringLiteral("Kébili"), QStringLiteral("Le Kef"),
        QStringLiteral("Mahdia"), QStringLiteral("Manouba"), QStringLiteral("Médenine"),
        QStringLiteral("Monastir"), QStringLiteral("Nabeul"), QStringLiteral("Sfax"),
        QStringLiteral("Sidi Bouzid"), QStringLiteral("Siliana"), QStringLiteral("Sousse"),
        QStringLiteral("Tataouine"), QStringLiteral("Tozeur"), QStringLiteral("Tunis"),
        QStringLiteral("Zaghouan") };
    return names;
}

const QStringList& sitePhases()
{
    static const QStringList phases { QStringLiteral("Étude"), QStringLiteral("Terrassement"),
        QStringLiteral("Gros œuvre"), QStringLiteral("Second œuvre"), QStringLiteral("Finitions"),
        QStringLiteral("Construction"), QStringLiteral("Livraison"), QStringLiteral("Livré") };
    return phases;
}

struct StepText {
    const char16_t* title;
    const char16_t* subtitle;
    bool needsSavedProject;
};

constexpr StepText kSteps[RealEstateProjectCreatePage::kStepCount] = {
    { u"Qui suis-je ?", u"Informations générales", false },
    { u"Que vais-je construire ?", u"Caractéristiques du projet", false },
    { u"Combien cela va coûter ?", u"Budget prévisionnel", true },
    { u"Quand vais-je le construire ?", u"Planning", true },
    { u"Quels documents le décrivent ?", u"Documents", true },
    { u"Tout est-il cohérent ?", u"Validation", true },
};

// The employees' full names, in the server's order (its first 200).
QCoro::Task<QStringList> employeeNames(std::shared_ptr<EmployeeRepository> repository)
{
    const PaginatedResponse<Employee> page = co_await repository->search(0, 200);
    QStringList names;
    for (const Employee& employee : page.content)
        names.append(employee.fullName());
    co_return names;
}

QDateTime dayStart(QDate day) { return QDateTime(day, QTime(0, 0)); }

} // namespace

RealEstateProjectCreatePage::RealEstateProjectCreatePage(
    ProviderContainer& container, std::optional<RealEstateProject> project, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_project(std::move(project))
    , m_editMode(m_project.has_value())
    , m_controller(container.notifier(projectCreateControllerProvider))
    , m_projects(container.notifier(realEstateProjectControllerProvider))
    , m_scheduler(container.read(schedulerProvider))
    , m_clock(container.read(clockProvider))
{
    setObjectName(QStringLiteral("realEstateProjectCreatePage"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_headerSlot = new QVBoxLayout;
    page->addLayout(m_headerSlot);
    m_stepperSlot = new QVBoxLayout;
    page->addLayout(m_stepperSlot);

    m_steps = new QStackedWidget(this);
    m_steps->addWidget(buildStep1());
    m_steps->addWidget(buildStep3Caracteristiques());
    const auto saveDraft = [this] { fireAndForget(saveDraftTask()); };
    m_budgetStep = new ProjectBudgetStep(m_container, saveDraft);
    m_steps->addWidget(m_budgetStep);
    m_planningStep = new ProjectPlanningStep(m_container, *m_clock, saveDraft);
    m_steps->addWidget(m_planningStep);
    m_documentsStep = new DocumentsStep(container, saveDraft);
    m_steps->addWidget(m_documentsStep);
    m_validationStep = new ValidationStep(container,
        { .saveDraft = saveDraft,
            .goToStep = [this](int step) { setCurrentStep(step); },
            .submit = [this] { fireAndForget(submitTask()); } });
    m_steps->addWidget(m_validationStep);
    connect(m_validationStep, &ValidationStep::inputsChanged, this, [this] {
        if (m_step == kStepCount - 1)
            refresh();
    });
    // The side cards of each step, in one column; only the current step's shows.
    m_sidebar = new QWidget;
    m_sidebar->setObjectName(QStringLiteral("projectCreateSidebar"));
    auto* sidebarBox = new QVBoxLayout(m_sidebar);
    sidebarBox->setContentsMargins(0, 0, 0, 0);
    sidebarBox->setSpacing(0);
    m_sidebarColumns.resize(kStepCount, nullptr);
    m_sidebarColumns[0] = buildStep1Sidebar();
    m_sidebarColumns[1] = buildCharacteristicsSidebar();
    m_sidebarColumns[4] = m_documentsStep->sideColumn();
    m_sidebarColumns[5] = m_validationStep->sideColumn();
    m_sidebarColumns[2] = new BudgetStepSideCards(m_container);
    m_sidebarColumns[3] = new PlanningStepSideCards(m_container, *m_clock);
    for (QWidget* cards : std::as_const(m_sidebarColumns))
        if (cards) {
            cards->setParent(m_sidebar);
            sidebarBox->addWidget(cards);
        }
    sidebarBox->addStretch(1);

    auto* stepHolder = new QWidget;
    m_stepColumn = new QVBoxLayout(stepHolder);
    m_stepColumn->setContentsMargins(0, 0, 0, 0);
    m_stepColumn->setSpacing(16);
    m_stepColumn->addWidget(m_steps);
    auto* stepScroll = m_stepScroll = new QScrollArea(this);
    stepScroll->setObjectName(QStringLiteral("projectCreateStepScroll"));
    stepScroll->setWidgetResizable(true);
    stepScroll->setFrameShape(QFrame::NoFrame);
    // Containers only: Tab goes from field to field, and typing starts in the name.
    stepScroll->setFocusPolicy(Qt::NoFocus);
    stepScroll->setWidget(stepHolder);
    m_sidebarScroll = new QScrollArea(this);
    m_sidebarScroll->setObjectName(QStringLiteral("projectCreateSidebarScroll"));
    m_sidebarScroll->setWidgetResizable(true);
    m_sidebarScroll->setFrameShape(QFrame::NoFrame);
    m_sidebarScroll->setFocusPolicy(Qt::NoFocus);
    m_sidebarScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebarScroll->setFixedWidth(kSidebarWidth + 12);
    m_sidebarScroll->setWidget(m_sidebar);
    m_area = new QBoxLayout(QBoxLayout::LeftToRight);
    m_area->setContentsMargins(16, 12, 16, 12);
    m_area->setSpacing(16);
    m_area->addWidget(stepScroll, 1);
    m_area->addWidget(m_sidebarScroll, 0);
    page->addLayout(m_area, 1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 12);
    bar->setSpacing(8);
    bar->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    connect(m_cancel, &QPushButton::clicked, this, &RealEstateProjectCreatePage::cancel);
    bar->addWidget(m_cancel);
    m_draft = new QPushButton(QStringLiteral("Enregistrer brouillon"), this);
    connect(m_draft, &QPushButton::clicked, this, [this] { fireAndForget(saveDraftTask()); });
    m_draft->setVisible(!m_editMode);
    bar->addWidget(m_draft);
    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("projectCreatePrimary"));
    m_primary->setDefault(true);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        if (!m_editMode && m_step < kStepCount - 1)
            goNext();
        else
            fireAndForget(submitTask());
    });
    bar->addWidget(m_primary);
    page->addLayout(bar);

    if (m_editMode && m_controller) {
        m_controller->loadFromProject(*m_project);
        syncControllers();
    }
    m_stateSubscription = container.listen(projectCreateControllerProvider, [this](const auto&) {
        refresh();
        scheduleAutosave();
    });
    m_projectsSubscription = container.listen(
        realEstateProjectControllerProvider,
        [this](const auto& state) {
            const auto* page = state.value();
            m_promoters->setStringList(page && !state.hasError() && !state.isLoading()
                    ? project_create::promoterSuggestions(page->content)
                    : QStringList());
        },
        true);
    setCurrentStep(0);
}

RealEstateProjectCreatePage::~RealEstateProjectCreatePage()
{
    if (m_autosaveCall)
        m_autosaveCall->cancel();
}

ProjectCreateController* RealEstateProjectCreatePage::controller() const { return m_controller; }

// ---- step 1 ----

QLineEdit* RealEstateProjectCreatePage::textField(
    const QString& field, QString ProjectCreateState::*member, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(field);
    connect(edit, &QLineEdit::textEdited, this, [this, member](const QString& text) {
        if (m_controller)
            m_controller->mutate([member, text](ProjectCreateState state) {
                state.*member = text;
                return state;
            });
    });
    m_buffers.insert(field, edit);
    return edit;
}

NumberField* RealEstateProjectCreatePage::decimalField(const QString& field, const QString& label,
    int decimals, const QString& suffix, std::optional<double> ProjectCreateState::*member, QWidget* parent)
{
    auto* number = new NumberField(
        { .label = label, .suffixText = suffix, .isDecimal = true, .decimals = decimals }, parent);
    // An entry that gives no number erases the value, so that a cleared amount leaves the copy.
    keepNumber(number, field,
        [member](ProjectCreateState& state, const QString& text) { state.*member = readDecimal(text); });
    return number;
}

NumberField* RealEstateProjectCreatePage::integerField(const QString& field, const QString& label,
    const QString& suffix, const QString& prefix, std::optional<int> ProjectCreateState::*member,
    QWidget* parent)
{
    auto* number = new NumberField(
        { .label = label, .suffixText = suffix, .prefixText = prefix, .isDecimal = false }, parent);
    // As for decimals: an entry that reads no whole number leaves the copy.
    keepNumber(number, field,
        [member](ProjectCreateState& state, const QString& text) { state.*member = readInt(text); });
    return number;
}

void RealEstateProjectCreatePage::keepNumber(
    NumberField* number, const QString& field, std::function<void(ProjectCreateState&, const QString&)> write)
{
    number->setObjectName(field);
    connect(number, &NumberField::changed, this, [this, write = std::move(write)](const QString& text) {
        if (!m_controller)
            return;
        m_controller->mutate([&write, &text](ProjectCreateState state) {
            write(state, text);
            return state;
        });
    });
    m_numbers.insert(field, number);
    m_buffers.insert(field, number->lineEdit());
}

QComboBox* RealEstateProjectCreatePage::strictDropdown(const QString& field, const QStringList& options,
    QString ProjectCreateState::*member, const QHash<QString, QString>& labels, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(field);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    for (const QString& option : options)
        combo->addItem(labels.value(option, option), option);
    combo->setCurrentIndex(-1);
    connect(combo, &QComboBox::activated, this, [this, combo, member](int index) {
        const QString option = combo->itemData(index).toString();
        if (m_controller)
            m_controller->mutate([member, option](ProjectCreateState state) {
                state.*member = option;
                return state;
            });
    });
    m_dropdowns.insert(field, combo);
    m_dropdownFields.insert(field, member);
    return combo;
}

EmployeePickerField* RealEstateProjectCreatePage::employeeDropdown(
    const QString& field, QString ProjectCreateState::*member, QWidget* parent)
{
    ProviderContainer* container = &m_container;
    auto* picker = new EmployeePickerField(
        *m_scheduler, [container] { return employeeNames(container->read(employeeRepositoryProvider)); },
        parent);
    picker->setObjectName(field);
    connect(picker, &EmployeePickerField::picked, this, [this, member](const QString& name) {
        if (m_controller)
            m_controller->mutate([member, name](ProjectCreateState state) {
                state.*member = name;
                return state;
            });
    });
    m_pickers.insert(field, picker);
    m_pickerFields.insert(field, member);
    return picker;
}

QWidget* RealEstateProjectCreatePage::buildStep1()
{
    auto* step = new QWidget;
    step->setObjectName(QStringLiteral("projectCreateStep1"));
    auto* box = new QVBoxLayout(step);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);

    auto* general = new QWidget;
    auto* generalBox = new QVBoxLayout(general);
    generalBox->setContentsMargins(0, 0, 0, 0);
    generalBox->setSpacing(kSpacing);
    // Made first, so that typing starts in the name and Tab follows the reading order.
    QLineEdit* name = textField(QStringLiteral("name"), &ProjectCreateState::name, general);
    QLineEdit* reference
        = textField(QStringLiteral("internalReference"), &ProjectCreateState::internalReference, general);
    reference->setPlaceholderText(QStringLiteral("PROJ-2026-001"));
    generalBox->addWidget(
        new ColumnsGrid({ labelledField(QStringLiteral("Nom du projet *"), name, general),
                            labelledField(QStringLiteral("Référence interne"), reference, general),
                            labelledField(QStringLiteral("Type de projet"),
                                strictDropdown(QStringLiteral("projectType"), projectTypes(),
                                    &ProjectCreateState::projectType, {}, general),
                                general) },
            3, general));
    generalBox->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Adresse *"),
              textField(QStringLiteral("address"), &ProjectCreateState::address, general), general),
            labelledField(QStringLiteral("Ville"),
                strictDropdown(
                    QStringLiteral("city"), governorates(), &ProjectCreateState::city, {}, general),
                general),
            labelledField(QStringLiteral("Délégation"),
                textField(QStringLiteral("delegation"), &ProjectCreateState::delegation, general), general) },
        3, general));
    m_description = new QTextEdit(general);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAcceptRichText(false);
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 3 + 16);
    auto* counter = new QLabel(QStringLiteral("0/%1").arg(kDescriptionLimit), general);
    counter->setAlignment(Qt::AlignRight);
    connect(m_description, &QTextEdit::textChanged, this, [this, counter] {
        QString text = m_description->toPlainText();
        if (text.size() > kDescriptionLimit) {
            text.truncate(kDescriptionLimit);
            const QSignalBlocker blocker(m_description);
            m_description->setPlainText(text);
            m_description->moveCursor(QTextCursor::End);
        }
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(kDescriptionLimit));
        if (m_controller && m_controller->state().description != text)
            m_controller->mutate([text](ProjectCreateState state) {
                state.description = text;
                return state;
            });
    });
    auto* help = new QLabel(QStringLiteral("Décrivez brièvement le projet."), general);
    help->setWordWrap(true);
    auto* descriptionColumn = column(
        { labelledField(QStringLiteral("Description"), m_description, general), help, counter }, general);
    descriptionColumn->layout()->setSpacing(2);
    const QHash<QString, QString> currencies { { QStringLiteral("TND"),
                                                   QStringLiteral("TND - Dinar Tunisien") },
        { QStringLiteral("EUR"), QStringLiteral("EUR - Euro") },
        { QStringLiteral("USD"), QStringLiteral("USD - Dollar Américain") } };
    generalBox->addWidget(new project_create::FlexRow(
        { descriptionColumn,
            labelledField(QStringLiteral("Devise *"),
                strictDropdown(QStringLiteral("currency"),
                    { QStringLiteral("TND"), QStringLiteral("EUR"), QStringLiteral("USD") },
                    &ProjectCreateState::currency, currencies, general),
                general) },
        { 3, 1 }, general));
    box->addWidget(
        card(QStringLiteral("info"), QStringLiteral("Informations générales"), QString(), general, step));

    box->addWidget(
        new project_create::FlexRow({ buildResponsableCard(), buildPromoteurCard() }, { 1, 1 }, step));
    box->addWidget(new project_create::FlexRow(
        { buildDatesClesCard(), buildInfosComplementairesCard() }, { 1, 1 }, step));
    box->addWidget(buildLocationCard());
    box->addWidget(buildBudgetCard());
    box->addStretch(1);
    return step;
}

QWidget* RealEstateProjectCreatePage::buildResponsableCard()
{
    auto* content = new QWidget;
    EmployeePickerField* manager
        = employeeDropdown(QStringLiteral("manager"), &ProjectCreateState::manager, content);
    connect(manager, &EmployeePickerField::picked, this,
        [this](const QString& name) { fireAndForget(autofillManagerContact(name)); });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Responsable projet *"), manager, content),
            labelledField(QStringLiteral("Fonction"),
                textField(QStringLiteral("managerRole"), &ProjectCreateState::managerRole, content),
                content) },
        2, content));
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Email"),
              textField(QStringLiteral("managerEmail"), &ProjectCreateState::managerEmail, content), content),
            labelledField(QStringLiteral("Téléphone"),
                textField(QStringLiteral("managerPhone"), &ProjectCreateState::managerPhone, content),
                content) },
        2, content));
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Directeur technique"),
                                         employeeDropdown(QStringLiteral("technicalDirector"),
                                             &ProjectCreateState::technicalDirector, content),
                                         content),
                                       labelledField(QStringLiteral("Commercial responsable"),
                                           employeeDropdown(QStringLiteral("commercialAgent"),
                                               &ProjectCreateState::commercialAgent, content),
                                           content) },
        2, content));
    return card(QStringLiteral("person_outline"), QStringLiteral("Responsable du projet"),
        QStringLiteral("Cette personne sera le contact principal du projet."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildPromoteurCard()
{
    auto* content = new QWidget;
    m_owner = textField(QStringLiteral("ownerName"), &ProjectCreateState::ownerName, content);
    m_promoters = new QStringListModel(this);
    auto* completer = new QCompleter(m_promoters, m_owner);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_owner->setCompleter(completer);
    // The arrow lists every promoter when nothing is typed, else those containing the text.
    QAction* open
        = m_owner->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(open, &QAction::triggered, this, [this, completer] {
        completer->setCompletionPrefix(m_owner->text().trimmed().isEmpty() ? QString() : m_owner->text());
        completer->complete();
    });
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& name) {
        if (m_controller)
            m_controller->mutate([name](ProjectCreateState state) {
                state.ownerName = name;
                return state;
            });
    });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Promoteur *"), m_owner, content),
                                       labelledField(QStringLiteral("Représentant"),
                                           textField(QStringLiteral("developerRepresentative"),
                                               &ProjectCreateState::developerRepresentative, content),
                                           content) },
        2, content));
    box->addWidget(new ColumnsGrid(
        { labelledField(QStringLiteral("Email"),
              textField(QStringLiteral("developerEmail"), &ProjectCreateState::developerEmail, content),
              content),
            labelledField(QStringLiteral("Téléphone"),
                textField(QStringLiteral("developerPhone"), &ProjectCreateState::developerPhone, content),
                content) },
        2, content));
    return card(QStringLiteral("domain"), QStringLiteral("Promoteur / Maître d'ouvrage"),
        QStringLiteral("Identifiez la société responsable du projet."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildDatesClesCard()
{
    auto* content = new QWidget;
    m_startButton = new QPushButton(content);
    m_startButton->setObjectName(QStringLiteral("startDate"));
    connect(m_startButton, &QPushButton::clicked, this, [this] { pickDate(&ProjectCreateState::startDate); });
    m_endButton = new QPushButton(content);
    m_endButton->setObjectName(QStringLiteral("plannedEndDate"));
    connect(
        m_endButton, &QPushButton::clicked, this, [this] { pickDate(&ProjectCreateState::plannedEndDate); });
    m_dateOrder
        = new QLabel(QStringLiteral("La date de fin doit être postérieure à la date de début."), content);
    m_dateOrder->setWordWrap(true);
    m_dateOrder->setStyleSheet(QStringLiteral("color: #C62828;"));
    m_dateOrder->hide();
    m_duration = new QLabel(content);
    m_duration->hide();
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ m_startButton, m_endButton }, 2, content));
    box->addWidget(m_dateOrder);
    box->addWidget(m_duration);
    return card(QStringLiteral("calendar_today"), QStringLiteral("Dates clés"),
        QStringLiteral("Utilisées pour le planning et le suivi d'avancement."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildInfosComplementairesCard()
{
    auto* content = new QWidget;
    m_status = new QComboBox(content);
    m_status->setObjectName(QStringLiteral("status"));
    const QList<std::pair<QString, QString>> statuses { { QStringLiteral("PLANNED"),
                                                            QStringLiteral("En préparation") },
        { QStringLiteral("IN_PROGRESS"), QStringLiteral("En cours") },
        { QStringLiteral("DELIVERED"), QStringLiteral("Livré") },
        { QStringLiteral("CLOSED"), QStringLiteral("Clôturé") } };
    for (const auto& [code, label] : statuses)
        m_status->addItem(label, code);
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QString code = m_status->itemData(index).toString();
        if (m_controller)
            m_controller->mutate([code](ProjectCreateState state) {
                state.status = code;
                return state;
            });
    });
    m_notes = new QTextEdit(content);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setAcceptRichText(false);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    connect(m_notes, &QTextEdit::textChanged, this, [this] {
        const QString text = m_notes->toPlainText();
        if (m_controller && m_controller->state().notes != text)
            m_controller->mutate([text](ProjectCreateState state) {
                state.notes = text;
                return state;
            });
    });
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid({ labelledField(QStringLiteral("Statut"), m_status, content),
                                       labelledField(QStringLiteral("État actuel (chantier)"),
                                           strictDropdown(QStringLiteral("currentPhase"), sitePhases(),
                                               &ProjectCreateState::currentPhase, {}, content),
                                           content) },
        2, content));
    box->addWidget(labelledField(QStringLiteral("Notes"), m_notes, content));
    return card(QStringLiteral("description"), QStringLiteral("Informations complémentaires"),
        QStringLiteral("Facultatif — modifiable ultérieurement."), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildLocationCard()
{
    auto* content = new QWidget;
    m_mapPreview = new PlaceholderProjectMapPreview(content);
    auto* select = new QPushButton(QStringLiteral("Sélectionner sur la carte"), content);
    connect(select, &QPushButton::clicked, this, &RealEstateProjectCreatePage::openMapPicker);
    QWidget* left = column({ m_mapPreview, select }, content);
    NumberField* latitude = decimalField(QStringLiteral("latitude"), QStringLiteral("Latitude"), 6, QString(),
        &ProjectCreateState::latitude, content);
    NumberField* longitude = decimalField(QStringLiteral("longitude"), QStringLiteral("Longitude"), 6,
        QString(), &ProjectCreateState::longitude, content);
    // South of the equator and west of Greenwich are negative degrees.
    for (NumberField* degrees : { latitude, longitude })
        degrees->amountInput()->setRule({ .decimals = 6, .allowNegative = true });
    QWidget* right = column({ latitude, longitude }, content);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new project_create::FlexRow({ left, right }, { 1, 1 }, content));
    return card(QStringLiteral("home_work"), QStringLiteral("Localisation"), QString(), content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildBudgetCard()
{
    auto* content = new QWidget;
    // The amounts show the chosen currency inside the field (set at each change of the state).
    const QString kCurrencySuffix = QStringLiteral("TND");
    m_budget = new QLabel(content);
    m_budget->setObjectName(QStringLiteral("projectCreateBudgetTotal"));
    m_budget->setAlignment(Qt::AlignRight);
    QFont bold = m_budget->font();
    bold.setBold(true);
    m_budget->setFont(bold);
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(kSpacing);
    box->addWidget(new ColumnsGrid(
        { decimalField(QStringLiteral("plannedLandBudget"), QStringLiteral("Budget terrain"), 2,
              kCurrencySuffix, &ProjectCreateState::plannedLandBudget, content),
            decimalField(QStringLiteral("plannedConstructionBudget"),
                QStringLiteral("Coût de construction prévisionnel"), 2, kCurrencySuffix,
                &ProjectCreateState::plannedConstructionBudget, content),
            decimalField(QStringLiteral("plannedMiscBudget"), QStringLiteral("Frais divers prévisionnels"), 2,
                kCurrencySuffix, &ProjectCreateState::plannedMiscBudget, content) },
        3, content));
    box->addWidget(m_budget);
    return card(QStringLiteral("payments"), QStringLiteral("Budget prévisionnel"),
        QStringLiteral("Le budget total est calculé automatiquement à partir des 3 postes ci-dessous."),
        content, nullptr);
}

QWidget* RealEstateProjectCreatePage::buildStep1Sidebar()
{
    auto* cards = new QWidget;
    cards->setObjectName(QStringLiteral("projectCreateSidebar1"));
    auto* box = new QVBoxLayout(cards);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    m_previewCard = new PropertyPreviewCard(cards);
    m_budgetSummaryCard = new BudgetSummaryCard(cards);
    QPointer<ProjectCreateController> controller = m_controller;
    m_uploadCard = new UploadDocumentsCard(
        *m_container.read(filePickerProvider),
        [controller](QList<PickedFile> files) {
            if (controller)
                controller->addStagedDocuments(files);
        },
        [controller](PickedFile file) {
            if (controller)
                controller->removeStagedDocument(file);
        },
        cards);
    box->addWidget(m_previewCard);
    box->addWidget(m_budgetSummaryCard);
    box->addWidget(m_uploadCard);
    box->addWidget(new ProjectCreateTipsCard(cards));
    return cards;
}

void RealEstateProjectCreatePage::pickDate(std::optional<QDateTime> ProjectCreateState::*member)
{
    if (!m_controller)
        return;
    const std::optional<QDateTime> stored = m_controller->state().*member;
    pickDay(this,
        { .initial = stored ? stored->date() : m_clock->now().date(),
            .first = QDate(2000, 1, 1),
            .last = QDate(2100, 1, 1) },
        [this, member](QDate day) {
            if (m_controller)
                m_controller->mutate([member, day](ProjectCreateState state) {
                    state.*member = dayStart(day);
                    return state;
                });
        });
}

void RealEstateProjectCreatePage::openMapPicker()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Sélection sur la carte"),
        QStringLiteral(
            "L'intégration d'une carte interactive n'est pas encore disponible. Vous pouvez saisir "
            "la latitude/longitude manuellement en attendant."),
        QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("Compris"), QMessageBox::AcceptRole);
    box.exec();
}

QCoro::Task<> RealEstateProjectCreatePage::autofillManagerContact(QString name)
{
    if (name.trimmed().isEmpty())
        co_return;
    QPointer<RealEstateProjectCreatePage> self = this;
    std::shared_ptr<EmployeeRepository> repository = m_container.read(employeeRepositoryProvider);
    // A failure goes to the handler of uncaught errors: nothing is shown, nothing changes.
    const PaginatedResponse<Employee> page = co_await repository->search(0, 200);
    if (!self || !m_controller)
        co_return;
    for (const Employee& employee : page.content) {
        if (employee.fullName() != name)
            continue;
        if (employee.position)
            m_buffers.value(QStringLiteral("managerRole"))->setText(*employee.position);
        if (employee.phoneNumber)
            m_buffers.value(QStringLiteral("managerPhone"))->setText(*employee.phoneNumber);
        const std::optional<QString> position = employee.position;
        const std::optional<QString> phone = employee.phoneNumber;
        m_controller->mutate([position, phone](const ProjectCreateState& state) {
            return state.copyWith({ .managerRole = position, .managerPhone = phone });
        });
        co_return;
    }
}

// ---- page ----

void RealEstateProjectCreatePage::syncControllers()
{
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
#define ZANTIRO_SYNC_TEXT(field)                                                                             \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(state.field);
#define ZANTIRO_SYNC_DECIMAL(field)                                                                          \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(decimalBufferText(state.field));
#define ZANTIRO_SYNC_INTEGER(field)                                                                          \
    if (QLineEdit* edit = m_buffers.value(QStringLiteral(#field)))                                           \
        edit->setText(integerBufferText(state.field));
    ZANTIRO_PROJECT_CREATE_PLAIN_TEXTS(ZANTIRO_SYNC_TEXT)
    ZANTIRO_PROJECT_CREATE_TEXTS(ZANTIRO_SYNC_TEXT)
    ZANTIRO_PROJECT_CREATE_DECIMALS(ZANTIRO_SYNC_DECIMAL)
    ZANTIRO_PROJECT_CREATE_INTEGERS(ZANTIRO_SYNC_INTEGER)
#undef ZANTIRO_SYNC_TEXT
#undef ZANTIRO_SYNC_DECIMAL
#undef ZANTIRO_SYNC_INTEGER
    const QString description = state.description;
    const QString notes = state.notes;
    if (m_description->toPlainText() != description)
        m_description->setPlainText(description);
    if (m_notes->toPlainText() != notes)
        m_notes->setPlainText(notes);
    refresh();
}

// Derived texts only: the fields keep their own text.
void RealEstateProjectCreatePage::refresh()
{
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
    for (auto it = m_dropdowns.cbegin(); it != m_dropdowns.cend(); ++it) {
        const QString value = state.*m_dropdownFields.value(it.key());
        const int index = value.trimmed().isEmpty() ? -1 : it.value()->findData(value);
        if (it.value()->currentIndex() != index)
            it.value()->setCurrentIndex(index);
    }
    int status = m_status->findData(state.status);
    if (status < 0) {
        // A code without a label shows as itself.
        m_status->addItem(state.status, state.status);
        status = m_status->count() - 1;
    }
    m_status->setCurrentIndex(status);
    // Both steps' "Commercial responsable" show the one field.
    for (auto it = m_pickers.cbegin(); it != m_pickers.cend(); ++it)
        it.value()->setValue(state.*m_pickerFields.value(it.key()));
    if (m_owner->text() != state.ownerName && !m_owner->hasFocus())
        m_owner->setText(state.ownerName);
    m_startButton->setText(QStringLiteral("Début : ") + formatDate(state.startDate));
    m_endButton->setText(QStringLiteral("Fin prévue : ") + formatDate(state.plannedEndDate));
    m_dateOrder->setVisible(datesOutOfOrder(state.startDate, state.plannedEndDate));
    const std::optional<QString> duration
        = project_create::durationLabel(state.startDate, state.plannedEndDate);
    m_duration->setVisible(duration.has_value());
    m_duration->setText(duration ? QStringLiteral("Durée prévisionnelle : ") + *duration : QString());
    m_budget->setText(budgetLine(state.estimatedBudget(), state.currency));
    m_mapPreview->setValues(state.latitude, state.longitude, state.address);
    m_previewCard->setState(state);
    m_budgetSummaryCard->setState(state);
    m_uploadCard->setFiles(state.stagedDocuments);
    refreshCharacteristics(state);
    for (const QString& field : { QStringLiteral("plannedLandBudget"),
             QStringLiteral("plannedConstructionBudget"), QStringLiteral("plannedMiscBudget") })
        if (QLabel* suffix = m_numbers.value(field)->suffixWidget())
            suffix->setText(state.currency);

    const bool lastStep = m_step == kStepCount - 1;
    // Each step's holders follow the saved project when the step shows.
    if (m_step == 4)
        m_documentsStep->setProject(state.draftProjectId);
    // The checks exist only while their step shows.
    const bool blocked = lastStep && [&] {
        m_validationStep->refreshChecks(state, true);
        return m_validationStep->hasBlocking();
    }();
    m_primary->setText(m_editMode ? QStringLiteral("Enregistrer")
            : lastStep            ? QStringLiteral("Créer le projet")
                                  : QStringLiteral("Suivant"));
    m_primary->setIcon(style()->standardIcon(m_editMode ? QStyle::SP_DialogSaveButton
            : lastStep                                  ? QStyle::SP_DialogApplyButton
                                                        : QStyle::SP_ArrowForward));
    m_primary->setEnabled(!state.saving && !(blocked && !m_editMode));
    m_draft->setEnabled(!state.saving);
    m_cancel->setEnabled(!state.saving);
    rebuildHeader();
    rebuildStepper();
}

QString RealEstateProjectCreatePage::subtitle() const
{
    QString text = m_editMode ? QStringLiteral("Modifier les informations du projet immobilier")
                              : QStringLiteral("Créer un nouveau projet immobilier");
    if (m_lastSavedAt)
        text += QStringLiteral(" · Dernière sauvegarde : ")
            + m_lastSavedAt->time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

void RealEstateProjectCreatePage::rebuildHeader()
{
    const bool saving = m_controller && m_controller->state().saving;
    const bool primaryOn = m_primary->isEnabled();
    const QString key = subtitle() + m_primary->text() + (saving ? u'1' : u'0') + (primaryOn ? u'1' : u'0');
    if (m_header && key == m_headerKey)
        return;
    m_headerKey = key;
    QList<EntityHeaderAction> actions;
    actions.append({ .label = QStringLiteral("Annuler"),
        .onPressed = saving ? std::function<void()>() : [this] { cancel(); } });
    if (!m_editMode)
        actions.append({ .label = QStringLiteral("Enregistrer brouillon"),
            .onPressed = saving ? std::function<void()>() : [this] { fireAndForget(saveDraftTask()); } });
    actions.append({ .label = m_primary->text(),
        .icon = m_editMode             ? QStringLiteral("cloud_done")
            : m_step == kStepCount - 1 ? QStringLiteral("check")
                                       : QStringLiteral("chevron_right"),
        .onPressed = !primaryOn ? std::function<void()>() : [this] { m_primary->click(); },
        .primary = true });
    auto* header = new EntityHeader(
        m_editMode ? QStringLiteral("Modifier le projet") : QStringLiteral("Nouveau projet"), subtitle(),
        actions, nullptr, this);
    header->setObjectName(QStringLiteral("projectCreateHeader"));
    if (m_header) {
        // Out of the layout at once: the old one would show until it is deleted.
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = header;
    m_headerSlot->addWidget(header);
}

void RealEstateProjectCreatePage::rebuildStepper()
{
    if (m_stepper && m_stepper->property("step").toInt() == m_step)
        return;
    QList<AppStepData> steps;
    for (int i = 0; i < kStepCount; ++i)
        steps.append({ .title = QString::fromUtf16(kSteps[i].title),
            .subtitle = QString::fromUtf16(kSteps[i].subtitle),
            .status = i < m_step ? AppStepStatus::completed
                : i == m_step    ? AppStepStatus::active
                                 : AppStepStatus::upcoming,
            .onTap = [this, i] { setCurrentStep(i); } });
    auto* stepper = new AppStepper(steps, this);
    stepper->setProperty("step", m_step);
    if (m_stepper) {
        m_stepper->hide();
        m_stepper->deleteLater();
    }
    m_stepper = stepper;
    m_stepperSlot->addWidget(stepper);
}

void RealEstateProjectCreatePage::setCurrentStep(int step)
{
    step = std::clamp(step, 0, kStepCount - 1);
    if (step != m_step) {
        // A new step is read from its top, and so are its cards.
        m_stepScroll->verticalScrollBar()->setValue(0);
        m_sidebarScroll->verticalScrollBar()->setValue(0);
    }
    m_step = step;
    // The scrolled height follows the step shown, not the tallest one.
    for (int i = 0; i < m_steps->count(); ++i)
        m_steps->widget(i)->setSizePolicy(i == m_step ? QSizePolicy::Preferred : QSizePolicy::Ignored,
            i == m_step ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_steps->setCurrentIndex(m_step);
    showSidebarOfStep();
    refresh();
}

void RealEstateProjectCreatePage::showSidebarOfStep()
{
    for (int i = 0; i < m_sidebarColumns.size(); ++i)
        if (QWidget* cards = m_sidebarColumns.at(i))
            cards->setVisible(i == m_step);
    const bool any = m_sidebarColumns.value(m_step) != nullptr;
    const bool wide = width() >= kSidebarFrom;
    m_sidebarScroll->setVisible(wide && any);
    m_sidebar->setVisible(any);
}

void RealEstateProjectCreatePage::refreshLayout()
{
    const bool wide = width() >= kSidebarFrom;
    // Wide: the cards scroll on their own beside the step; narrow: under it, in the same scroll.
    if (wide && m_sidebarScroll->widget() != m_sidebar) {
        m_stepColumn->removeWidget(m_sidebar);
        m_sidebarScroll->setWidget(m_sidebar);
    } else if (!wide && m_sidebarScroll->widget() == m_sidebar) {
        m_sidebarScroll->takeWidget();
        m_stepColumn->addWidget(m_sidebar);
    }
    showSidebarOfStep();
}

void RealEstateProjectCreatePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refreshLayout();
}

void RealEstateProjectCreatePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_editMode && !m_draftChecked) {
        m_draftChecked = true;
        QTimer::singleShot(0, this, &RealEstateProjectCreatePage::checkDraft);
    }
}

void RealEstateProjectCreatePage::checkDraft()
{
    if (!m_controller)
        return;
    bool present = false;
    try {
        present = m_controller->hasDraft();
    } catch (const std::exception&) {
        return;
    }
    SnackbarHost* host = SnackbarHost::of(this);
    if (!present || !host)
        return;
    QPointer<RealEstateProjectCreatePage> self = this;
    // Kept until used or dismissed: the offer stands for the whole opening.
    host->show({ .kind = SnackbarKind::info,
        .message = QStringLiteral("Un brouillon de création de projet est disponible."),
        .background = {},
        .actionLabel = QStringLiteral("Restaurer"),
        .action =
            [self] {
                if (!self || !self->m_controller)
                    return;
                try {
                    if (self->m_controller->restoreDraft())
                        self->syncControllers();
                } catch (...) {
                    SnackbarUtil::showException(self, std::current_exception());
                }
            },
        .duration = 8s,
        .closesByItself = false });
}

// ---- saves ----

void RealEstateProjectCreatePage::scheduleAutosave()
{
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    m_autosaveCall = m_scheduler->schedule(kAutosaveDelay, this, [this] { fireAndForget(autosave()); });
}

QCoro::Task<RealEstateProjectCreatePage::Persisted> RealEstateProjectCreatePage::persist()
{
    QPointer<RealEstateProjectCreatePage> self = this;
    while (m_persisting) {
        co_await qCoro(this, &RealEstateProjectCreatePage::persistTurnEnded);
        if (!self)
            throw std::runtime_error("page closed");
    }
    if (!m_controller || !m_projects)
        throw std::runtime_error("page closed");
    m_persisting = true;
    const ProjectCreateState taken = m_controller->state();
    QPointer<RealEstateProjectController> projects = m_projects;
    std::exception_ptr failure;
    RealEstateProject saved;
    try {
        // Kept out of a conditional expression: each branch awaits its own task.
        if (taken.draftProjectId) {
            QCoro::Task<RealEstateProject> update
                = projects->update(*taken.draftProjectId, taken.toProject());
            saved = co_await update;
        } else {
            QCoro::Task<RealEstateProject> create = projects->create(taken.toProject());
            saved = co_await create;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw std::runtime_error("page closed");
    if (!failure && saved.id && m_controller)
        m_controller->markPersisted(*saved.id);
    m_persisting = false;
    emit persistTurnEnded();
    if (failure)
        std::rethrow_exception(failure);
    co_return Persisted { taken, saved };
}

QCoro::Task<> RealEstateProjectCreatePage::autosave()
{
    if (!m_controller)
        co_return;
    const ProjectCreateState& state = m_controller->state();
    if (m_editMode || !state.isValid() || !state.dirty || state.saving || m_autosaving)
        co_return;
    QPointer<RealEstateProjectCreatePage> self = this;
    m_autosaving = true;
    try {
        const Persisted done = co_await persist();
        if (self && m_controller) {
            m_controller->saveDraft(done.taken);
            m_lastSavedAt = m_clock->now();
            refresh();
        }
    } catch (...) {
        // Silent: the next change tries again.
    }
    if (!self)
        co_return;
    m_autosaving = false;
    // What was typed during the request goes out with the next autosave.
    if (m_controller && m_controller->state().dirty)
        scheduleAutosave();
}

QCoro::Task<> RealEstateProjectCreatePage::saveDraftTask()
{
    if (!m_controller)
        co_return;
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    if (!m_controller->state().isValid()) {
        setCurrentStep(0);
        SnackbarUtil::showError(this, *m_controller->state().nameError());
        co_return;
    }
    QPointer<RealEstateProjectCreatePage> self = this;
    m_controller->setSaving(true);
    try {
        const Persisted done = co_await persist();
        if (self && m_controller) {
            m_controller->saveDraft(done.taken);
            m_lastSavedAt = m_clock->now();
            refresh();
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Brouillon enregistré — visible dans la liste des projets."));
        }
    } catch (const ApiError& error) {
        if (self)
            SnackbarUtil::showApiError(this, error);
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showException(this, error);
    }
    if (self && m_controller)
        m_controller->setSaving(false);
}

QCoro::Task<> RealEstateProjectCreatePage::submitTask()
{
    if (!m_controller)
        co_return;
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    if (!m_controller->state().isValid()) {
        setCurrentStep(0);
        SnackbarUtil::showError(this, *m_controller->state().nameError());
        co_return;
    }
    QPointer<RealEstateProjectCreatePage> self = this;
    m_controller->setSaving(true);
    try {
        const Persisted done = co_await persist();
        if (!self)
            co_return;
        QStringList unsent;
        const QList<PickedFile> staged = done.taken.stagedDocuments;
        if (!staged.isEmpty() && done.saved.id) {
            std::shared_ptr<AttachmentRemoteDatasource> attachments
                = m_container.read(attachmentRemoteDatasourceProvider);
            for (const PickedFile& file : staged) {
                try {
                    co_await attachments->upload(QStringLiteral("REAL_ESTATE_PROJECT"), *done.saved.id, file);
                } catch (...) {
                    unsent.append(file.name);
                }
            }
            if (!self)
                co_return;
        }
        m_controller->discardDraft();
        const QString verb = m_editMode ? QStringLiteral("mis à jour") : QStringLiteral("créé");
        const QString head = QStringLiteral("Projet \"%1\" %2").arg(done.saved.name, verb);
        if (unsent.isEmpty())
            SnackbarUtil::showSuccess(this, head + QLatin1Char('.'));
        else
            SnackbarUtil::showError(this,
                head + QStringLiteral(", mais ces documents n'ont pas été envoyés : ")
                    + unsent.join(QStringLiteral(", ")));
        m_controller->setSaving(false);
        emit projectSaved(done.saved);
        // The page that opened the wizard reads the saved project as it closes.
        setProperty(kPopResultProperty, RealEstateProjectModel::toJson(done.saved));
        leave();
        co_return;
    } catch (const ApiError& error) {
        if (self)
            SnackbarUtil::showApiError(this, error);
    } catch (const std::exception& error) {
        if (self)
            SnackbarUtil::showException(this, error);
    }
    if (self && m_controller)
        m_controller->setSaving(false);
}

void RealEstateProjectCreatePage::goNext()
{
    if (!m_controller)
        return;
    const ProjectCreateState& state = m_controller->state();
    if (m_step == 0) {
        if (!state.isValid()) {
            SnackbarUtil::showError(this, *state.nameError());
            return;
        }
        if (datesOutOfOrder(state.startDate, state.plannedEndDate)) {
            SnackbarUtil::showError(
                this, QStringLiteral("La date de fin doit être postérieure à la date de début."));
            return;
        }
        SnackbarUtil::showSuccess(this,
            QStringLiteral(
                "Informations générales terminées. Passons maintenant aux caractéristiques du projet."),
            kStepMessageDuration);
    } else if (m_step == 1) {
        SnackbarUtil::showSuccess(this,
            QStringLiteral("Caractéristiques enregistrées. Passons maintenant au budget prévisionnel."),
            kStepMessageDuration);
    }
    setCurrentStep(m_step + 1);
}

void RealEstateProjectCreatePage::cancel()
{
    if (!m_controller || !m_controller->state().dirty) {
        leave();
        return;
    }
    askConfirmation(this,
        { .title = m_editMode ? QStringLiteral("Abandonner les modifications ?")
                              : QStringLiteral("Abandonner la création ?"),
            .text = m_editMode
                ? QStringLiteral("Les modifications non enregistrées seront perdues.")
                : QStringLiteral("Les informations saisies non enregistrées en brouillon seront perdues."),
            .confirmLabel = QStringLiteral("Abandonner"),
            .cancelLabel = QStringLiteral("Continuer la saisie"),
            .objectName = QStringLiteral("projectCreateCancel"),
            .destructive = true },
        [this] { leave(); });
}

void RealEstateProjectCreatePage::leave()
{
    if (m_autosaveCall)
        m_autosaveCall->cancel();
    if (Navigator* navigator = Navigator::of(this))
        navigator->pop();
}

} // namespace zantiro
