/*
 * Shows the sale contracts of the project picked on the page and runs the actions on them.
 * Choosing a project points the contract controller at it and builds a fresh list, whose rows
 * carry their own action widgets. Actions that may have changed a contract raise a shared reload
 * trigger; the page listens to it and hands the new number to the list as its reload key. Pages
 * and rows can be destroyed while a coroutine waits, so the coroutines save a container pointer or
 * a guarded pointer to themselves before their first co_await.
 */
#include "features/real_estate/presentation/contracts/real_estate_contracts_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/ui/platform/file_saver.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_export_datasource.h"
#include "features/real_estate/presentation/contracts/contract_dialogs.h"
#include "features/real_estate/presentation/contracts/contract_read_backs.h"
#include "features/real_estate/presentation/contracts/contract_rules.h"
#include "features/real_estate/presentation/contracts/contract_writes.h"
#include "features/real_estate/presentation/contracts/real_estate_contract_detail_page.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <stdexcept>
#include <utility>

namespace zantiro {

const StateProvider<int> realEstateContractReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

namespace {

// Stores the current count plus one, so 3 becomes 4 and the listening page gets a key it has not
// passed on yet. It takes the container and not a widget, because callers reach it after a wait
// that their widget may not survive.
void bumpReload(ProviderContainer& container)
{
    container.setState(
        realEstateContractReloadTriggerProvider, container.read(realEstateContractReloadTriggerProvider) + 1);
}

} // namespace

// Builds the frame once: title row, project box and body stack. Later changes replace the content
// of the project box and the list in the body. The subscriptions come last, because showProjects
// needs m_pickerBox and its layout to exist.
RealEstateContractsPage::RealEstateContractsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("realEstateContractsPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Contrats & échéancier"), this);
    title->setObjectName(QStringLiteral("contracts_title"));
    AppTheme::applyTextStyle(title, TextStyle::titleLarge);
    setRole(title, Role::strong);
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    titleRow->addWidget(title, 1);
    m_export = new QPushButton(kit::icon(QStringLiteral("summarize"), AppTheme::colors().primary),
        QStringLiteral("Exporter échéancier (Excel)"), this);
    m_export->setObjectName(QStringLiteral("contracts_export"));
    m_export->setProperty("variant", QStringLiteral("outlined"));
    // Stays hidden until selectProject shows it, as an export needs a project id.
    m_export->hide();
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (m_selected)
            fireAndForget(exportScheduleCsv(*m_selected));
    });
    titleRow->addWidget(m_export);
    column->addLayout(titleRow);

    m_pickerBox = new QWidget(this);
    m_pickerBox->setObjectName(QStringLiteral("contracts_project_box"));
    auto* pickerColumn = new QVBoxLayout(m_pickerBox);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pickerBox);

    m_body = new QStackedWidget(this);
    // Created without a parent: the stack takes ownership when it is added. As the first widget in
    // the stack it is also the current one, so it shows until a list replaces it.
    m_placeholder = new QLabel(QStringLiteral("Sélectionnez un projet pour afficher ses contrats."));
    m_placeholder->setObjectName(QStringLiteral("contracts_placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    // Wrapped in the whole body's width: never cut.
    m_body->addWidget(m_placeholder);
    column->addWidget(m_body, 1);

    // Before a project is chosen there is no list to tell. A bump made then is not lost, because
    // params() reads the trigger's current value when the list is built.
    m_triggerSubscription = m_container.listen(realEstateContractReloadTriggerProvider, [this](int key) {
        if (m_list)
            m_list->setReloadKey(key);
    });
    // The state handed to the callback is ignored; showProjects reads it again from the container.
    m_projectsSubscription = m_container.listen(
        realEstateProjectControllerProvider, [this](const auto&) { showProjects(); }, true);
}

RealEstateContractsPage::~RealEstateContractsPage() = default;

// Rebuilds the project box as one of three things: an error line, a progress bar or the picker.
// The order of the tests matters: an error wins over a value still held, and a reload shows the
// bar even when older projects are there. The chosen project and its list are left alone, so
// refreshing the projects does not take the contracts off the screen.
void RealEstateContractsPage::showProjects()
{
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    QLayout* box = m_pickerBox->layout();
    // takeAt hands over the layout item, which is deleted here, but the widget still belongs to
    // m_pickerBox and needs its own deletion. deleteLater waits for the event loop, so the widget
    // is hidden first; otherwise old and new content would show together for a moment. The delay
    // also keeps a picker alive while one of its own signals is being handled.
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Both pointed at widgets that are now due for deletion. They are cleared before the early
    // returns below, so selectProject and the accessors see null and not a dying widget.
    m_picker = nullptr;
    m_projectsError = nullptr;
    if (state.hasError()) {
        m_projectsError = new QLabel(QStringLiteral("Erreur de chargement des projets : ")
                + SnackbarUtil::extractMessage(state.error()),
            m_pickerBox);
        m_projectsError->setObjectName(QStringLiteral("contracts_projects_error"));
        m_projectsError->setWordWrap(true);
        keepAlignedToLayout(m_projectsError, Qt::AlignLeft);
        setRole(m_projectsError, Role::errorLine);
        box->addWidget(m_projectsError);
        return;
    }
    if (state.isLoading() || !state.hasValue()) {
        auto* bar = new QProgressBar(m_pickerBox);
        bar->setObjectName(QStringLiteral("contracts_projects_progress"));
        // A range from 0 to 0 makes Qt draw a busy indicator without a percentage.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(4);
        box->addWidget(bar);
        return;
    }
    auto* row = new QWidget(m_pickerBox);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(row);
    icon->setPixmap(kit::icon(QStringLiteral("apartment"), AppTheme::colors().slate).pixmap(20, 20));
    auto* label = new QLabel(QStringLiteral("Projet"), row);
    m_picker = new QComboBox(row);
    // Without a choice yet, the menu laid over the box came out cut short with scroll arrows: a
    // plain list below it shows every choice.
    setRole(m_picker, Role::plainChoices);
    m_picker->setObjectName(QStringLiteral("contracts_project_picker"));
    m_picker->setAccessibleName(QStringLiteral("Projet"));
    m_picker->setFixedWidth(360);
    m_picker->setPlaceholderText(QStringLiteral("Projet"));
    label->setBuddy(m_picker);
    // The id is stored as the item's data and the choice is found again by it, so a project
    // without an id cannot be offered.
    for (const RealEstateProject& project : state.value()->content)
        if (project.id)
            m_picker->addItem(shownField(project.name), *project.id);
    // findData gives -1 when the chosen project is no longer among the projects. The box then
    // shows its placeholder text, as with no choice, while m_selected keeps the id.
    m_picker->setCurrentIndex(m_selected ? m_picker->findData(*m_selected) : -1);
    // activated is sent for the user's choices and not for setCurrentIndex, so the index set here
    // and in selectProject does not call back into selectProject. It is also sent when the same
    // entry is picked again, which rebuilds the list for that project.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            selectProject(m_picker->itemData(index).toLongLong());
    });
    line->addWidget(icon);
    line->addWidget(label);
    line->addWidget(m_picker);
    line->addStretch(1);
    box->addWidget(row);
}

// Serves the picker and outside callers alike, which is why it also sets the picker's index. The
// controller must get the project before the list is built: the list asks it for pages by number
// and size alone, so the project comes from the controller's own state.
void RealEstateContractsPage::selectProject(qint64 projectId)
{
    m_selected = projectId;
    if (m_picker)
        m_picker->setCurrentIndex(m_picker->findData(projectId));
    m_export->show();
    m_container.notifier(realEstateContractControllerProvider)->setProject(projectId);
    // The list is replaced and not reloaded, so whatever state the old one held for the previous
    // project goes with it.
    if (m_list) {
        m_body->removeWidget(m_list);
        m_list->hide();
        m_list->deleteLater();
    }
    m_list = new GenericListPage<RealEstateClientContract>(params(), m_body);
    m_list->setObjectName(QStringLiteral("contracts_list"));
    m_body->addWidget(m_list);
    m_body->setCurrentWidget(m_list);
}

// A missing contract number and an empty one both show as "-", because value_or turns the first
// into the second before the test.
QList<GenericListCell> RealEstateContractsPage::rowCellsOf(const RealEstateClientContract& c)
{
    const QString number = c.contractNumber.value_or(QString());
    return {
        number.isEmpty() ? QStringLiteral("-") : number,
        contractDay(c.contractDate),
        contractMoney(c.totalAmount, c.currency),
        contractMoney(c.remainingAmount, c.currency),
        c.paymentModeLabel(),
        c.statusLabel(),
    };
}

// The search covers the number and the status label, not the dates or amounts of the row. A
// contract without a number gives a space followed by its label.
QString RealEstateContractsPage::searchTextOf(const RealEstateClientContract& c)
{
    return c.contractNumber.value_or(QString()) + QLatin1Char(' ') + c.statusLabel();
}

// The list keeps these callbacks and calls them later. They hold guarded pointers to the
// controller and the page, which may be gone by then, and a plain pointer to the container, which
// has to outlive the list.
GenericListPage<RealEstateClientContract>::Params RealEstateContractsPage::params()
{
    using Page = GenericListPage<RealEstateClientContract>::Page;
    QPointer<RealEstateContractController> controller
        = m_container.notifier(realEstateContractControllerProvider);
    GenericListPage<RealEstateClientContract>::Params p;
    p.title = QStringLiteral("Contrats");
    p.hasActiveFilters = false;
    // The captured pointer is used before the co_await and not after it: captures live in the
    // lambda object, not in the coroutine's frame, so they may be gone on resuming. When the
    // controller no longer exists the list gets an empty page.
    p.fetchPage = [controller](int page, int size) -> QCoro::Task<Page> {
        if (!controller)
            co_return Page {};
        QCoro::Task<Page> pending = controller->fetchPage(page, size);
        co_return co_await pending;
    };
    // Titles, priorities and the cells of rowCellsOf are matched by position, so a column added or
    // moved here has to change in the other two as well.
    p.columns = { QStringLiteral("N° contrat"), QStringLiteral("Date"), QStringLiteral("Total"),
        QStringLiteral("Reste à payer"), QStringLiteral("Mode"), QStringLiteral("Statut") };
    // The medium list (1366 with the sidebar open) keeps every column, the payment mode too.
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::secondary, GenericListColumnPriority::essential,
        GenericListColumnPriority::secondary, GenericListColumnPriority::essential };
    p.rowCells = &rowCellsOf;
    p.searchTextOf = &searchTextOf;
    QPointer<RealEstateContractsPage> self = this;
    p.onAdd = [self] {
        if (self)
            fireAndForget(self->openCreate());
    };
    ProviderContainer* container = &m_container;
    p.rowActionsBuilder = [container](QWidget* parent, const RealEstateClientContract& contract) -> QWidget* {
        return new ContractRowActions(*container, contract, parent);
    };
    p.reloadKey = m_container.read(realEstateContractReloadTriggerProvider);
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// Opens the form for the chosen project, waits until it is closed and then asks for a reload. The
// form's result is not looked at, so the reload follows a form closed without saving too.
QCoro::Task<> RealEstateContractsPage::openCreate()
{
    if (!m_selected)
        co_return;
    const qint64 projectId = *m_selected;
    QVariantMap arguments { { QStringLiteral("projectId"), projectId } };
    const RealEstateProjectController::State state = m_container.read(realEstateProjectControllerProvider);
    // The name is an extra: while the projects load or after they failed, the route is opened with
    // the id alone. A project without an id does not match, since an empty optional differs from
    // every number.
    if (state.hasValue() && !state.isLoading())
        for (const RealEstateProject& project : state.value()->content)
            if (project.id == projectId)
                arguments.insert(QStringLiteral("projectName"), project.name);
    // Kept in the coroutine's frame, because m_container cannot be read once the page has been
    // destroyed during the wait.
    ProviderContainer* container = &m_container;
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateContractFormRoute), arguments);
    Navigator* navigator = nav->navigator();
    // The current page has to be read after the push; before it, the page waited for would be the
    // one beneath the form.
    QCoro::Task<> closing = untilPopped(navigator, navigator ? navigator->currentPage() : nullptr);
    co_await closing;
    // The trigger outlives the page: the list shown next starts from the server's contracts.
    bumpReload(*container);
}

// Asks where to save, downloads the file and reports the result. A dialog left without a path ends
// quietly, and a failure in either step leads to the same error message. Project 42 is offered the
// name echeancier-projet-42.csv.
QCoro::Task<> RealEstateContractsPage::exportScheduleCsv(qint64 projectId)
{
    QPointer<RealEstateContractsPage> self = this;
    // This copy of the shared pointer keeps the datasource alive for the whole download, even if
    // the page closes.
    const std::shared_ptr<RealEstateExportDatasource> exports
        = m_container.read(realEstateExportDatasourceProvider);
    FileSaver* saver = m_container.read(fileSaverProvider);
    std::exception_ptr failure;
    QString written;
    try {
        QCoro::Task<std::optional<QString>> choosing
            = saver->chooseSavePath(this, QStringLiteral("Exporter l'échéancier"),
                QStringLiteral("echeancier-projet-%1.csv").arg(projectId),
                QStringLiteral("Fichiers CSV (*.csv)"));
        const std::optional<QString> path = co_await choosing;
        // If the page was closed while the dialog was open, the download is not started.
        if (!self || !path)
            co_return;
        QCoro::Task<qint64> download = exports->downloadScheduleCsv(*path, projectId);
        co_await download;
        written = *path;
    } catch (...) {
        // Stored and reported after the try block, so that the check on the page comes before both
        // messages.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        SnackbarUtil::showError(this, failureWords(failure));
        co_return;
    }
    SnackbarUtil::showSuccess(
        this, QStringLiteral("Export enregistré : ") + QDir::toNativeSeparators(written));
}

// --- Row actions ---------------------------------------------------------------------------------

ContractRowActions::ContractRowActions(
    ProviderContainer& container, RealEstateClientContract contract, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_contract(std::move(contract))
{
    // "Signer" and "Annuler" are built when the contract permits them; otherwise m_sign or
    // m_cancel stays null and its accessor returns null. The decision rests on the contract as it
    // was when the row was made, so a change of status needs new rows, which the reload brings.
    setObjectName(QStringLiteral("contract_row_actions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QPointer<ContractRowActions> self = this;
    m_open = iconToolButton(kit::icon(QStringLiteral("open_in_new"), AppTheme::colors().primary),
        QStringLiteral("Ouvrir"), QStringLiteral("contract_open"), this);
    connect(m_open, &QToolButton::clicked, this, [self] {
        if (self)
            fireAndForget(self->open());
    });
    row->addWidget(m_open);
    if (m_contract.canSign()) {
        m_sign = iconToolButton(kit::icon(QStringLiteral("description"), AppTheme::toneColor(Tone::success)),
            QStringLiteral("Signer"), QStringLiteral("contract_sign"), this);
        connect(m_sign, &QToolButton::clicked, this, [this] { sign(); });
        row->addWidget(m_sign);
    }
    if (m_contract.canCancel()) {
        m_cancel = iconToolButton(kit::icon(QStringLiteral("close"), AppTheme::colors().alertRed),
            QStringLiteral("Annuler"), QStringLiteral("contract_cancel"), this);
        connect(m_cancel, &QToolButton::clicked, this, [this] { cancel(); });
        row->addWidget(m_cancel);
    }
}

// Shows the contract's sheet and waits until it is closed. Nothing is reported back about what was
// done there, so the list is reloaded on every return.
QCoro::Task<> ContractRowActions::open()
{
    if (!m_contract.id)
        co_return;
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // The row can be replaced by a reload while the sheet is open, so the container is reached
    // through this copy afterwards.
    ProviderContainer* container = &m_container;
    navigator->push(std::make_unique<RealEstateContractDetailPage>(m_container, m_contract));
    QCoro::Task<> closing = untilPopped(navigator, navigator->currentPage());
    co_await closing;
    bumpReload(*container);
}

// Asks for the number of instalments and leaves the signing to signWith. The field opens on 12,
// unless an unconfirmed signature of this contract is on record: one made with 24 opens on 24.
void ContractRowActions::sign()
{
    if (!m_contract.id)
        return;
    QPointer<ContractRowActions> self = this;
    askInstallmentCount(this,
        { .title = QStringLiteral("Signer le contrat"),
            .fieldLabel = QStringLiteral("Nombre de mensualités"),
            // Opened over a signature left unconfirmed: the count it went with.
            .initialText = QString::number(
                unconfirmedSignCount(m_container.read(unconfirmedWritesProvider), *m_contract.id)
                    .value_or(12)),
            .confirmLabel = QStringLiteral("Signer") },
        [self](int count) {
            // The answer comes later, and by then the row may have been replaced; in that case
            // nothing is signed.
            if (self)
                fireAndForget(self->signWith(count));
        });
}

// A refusal changed nothing; any other outcome may have: the list reads what the server holds.
QCoro::Task<> ContractRowActions::signWith(int count)
{
    QPointer<ContractRowActions> self = this;
    ProviderContainer* container = &m_container;
    // The id is read without a test here: sign() has checked it, and the row does not change its
    // contract afterwards.
    QCoro::Task<ContractSigning> signing = signContract(m_container.read(unconfirmedWritesProvider),
        m_container.notifier(realEstateContractControllerProvider),
        m_container.read(realEstateRepositoryProvider), *m_contract.id, m_contract.status, count);
    const ContractSigning outcome = co_await signing;
    const WriteResult<RealEstateClientContract>& result = outcome.result;
    // The message comes before the reload, because the reload can replace the rows and this widget
    // with them. When the row is already gone the message is dropped, but the reload below still
    // takes place.
    if (self) {
        if (result.isSaved())
            SnackbarUtil::showSuccess(this, QStringLiteral("Contrat signé."));
        else
            SnackbarUtil::showError(this, signingWords(outcome, count));
    }
    if (result.status != WriteStatus::refused)
        bumpReload(*container);
}

// Asks for confirmation first; cancelNow runs from the confirming answer, and not if the row has
// gone in the meantime.
void ContractRowActions::cancel()
{
    if (!m_contract.id)
        return;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Annuler ce contrat ? Les unités non finalisées seront libérées.");
    question.confirmLabel = QStringLiteral("Oui, annuler");
    question.cancelLabel = QStringLiteral("Non");
    question.objectName = QStringLiteral("contract_cancel_dialog");
    question.destructive = true;
    QPointer<ContractRowActions> self = this;
    askConfirmation(this, question, [self] {
        if (self)
            fireAndForget(self->cancelNow());
    });
}

QCoro::Task<> ContractRowActions::cancelNow()
{
    QPointer<ContractRowActions> self = this;
    ProviderContainer* container = &m_container;
    // Relies on cancel() having checked the id, as signWith relies on sign().
    QCoro::Task<WriteResult<RealEstateClientContract>> cancelling
        = cancelContractOnce(m_container.read(unconfirmedWritesProvider),
            m_container.notifier(realEstateContractControllerProvider),
            m_container.read(realEstateRepositoryProvider), *m_contract.id, m_contract.status);
    const WriteResult<RealEstateClientContract> result = co_await cancelling;
    if (self) {
        if (result.isSaved())
            SnackbarUtil::showInfo(this, QStringLiteral("Contrat annulé."));
        else
            SnackbarUtil::showError(
                this, writeFailureWords(result, QStringLiteral("L'annulation n'est pas confirmée")));
    }
    // An unconfirmed cancellation may have reached the server, so it reloads the list just as a
    // saved one does. This works without the row, through the saved container pointer.
    if (result.status != WriteStatus::refused)
        bumpReload(*container);
}

} // namespace zantiro
