/*
 * Shows one employee's sheet: an identity card from the employee handed in, then a no-access card
 * or three sections for advances, contracts and payroll runs, depending on the user's rights. The
 * user subscription drives it: a change of rights makes buildPayroll create the widgets, then
 * reload starts a read per section, which needs those widgets to exist. An answer goes to its
 * section's show method, which lets pending writes settle, replaces the rows and keeps what the
 * actions need later: ids of advances and runs, and the contracts themselves. The buttons lead to
 * the actions, which reload the sections after a write that may have changed them.
 */
#include "features/payroll/presentation/pages/employee_detail_page.h"
#include "features/payroll/presentation/pages/employee_sheet_parts.h"
#include "features/payroll/presentation/pay_amount.h"

#include "common/dates/day_text.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/payroll/controllers/employee_sheet_writes.h"
#include "features/payroll/domain/repositories/contract_repository.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"
#include "features/payroll/presentation/dialogs/generate_payroll_run_dialog.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"
#include "features/payroll/public/payroll_sites.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace zantiro {

using namespace employee_sheet;

// One section's widgets and state. The stack shows one of three pages: progress, message or list;
// the message page serves both an empty list and a failed read, with the retry button visible for
// the failure. The pointers do not own anything: the widgets belong to m_payroll's tree, so a
// Section must be dropped whenever m_payroll is deleted.
struct EmployeeDetailPage::Section {
    QStackedWidget* stack = nullptr;
    QWidget* progress = nullptr;
    QWidget* message = nullptr;
    QLabel* messageText = nullptr;
    QPushButton* retry = nullptr;
    QWidget* list = nullptr;
    QVBoxLayout* listLayout = nullptr;
    // Null when the user may not manage payroll, so it is tested before use.
    QPushButton* action = nullptr;
    SectionState state = SectionState::loading;
    // Its reads: the latest one's answer lands; a section replaced by a change of rights takes
    // its reads' answers with it.
    LatestAnswer loads;
};

EmployeeDetailPage::EmployeeDetailPage(ProviderContainer& container, Employee employee, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_employee(std::move(employee))
    , m_employees(container.read(employeeRepositoryProvider))
    , m_contracts(container.read(contractRepositoryProvider))
    , m_runs(container.read(payrollRunRepositoryProvider))
    , m_writes(container.read(employeeSheetWritesProvider))
    , m_clock(container.read(clockProvider))
{
    setObjectName(QStringLiteral("employeeDetailPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new PageAppBar(m_employee.fullName(), {}, true, this));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(16, 8, 16, 16);
    m_body->setSpacing(12);
    buildIdentity(m_body);
    // The identity card is item 0 and this stretch follows it; buildPayroll inserts its area at
    // index 1, between the two, so the stretch stays last and takes the spare height.
    m_body->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // While the user is not known nothing is granted; the sheet follows the rights once known.
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) {
            // m_user is set before the rights are compared with those on screen. If both are
            // unchanged the sheet is left alone, which keeps its rows and its reads under way;
            // otherwise the area is rebuilt first and then filled.
            m_user = user.valueOr(CurrentUser::empty());
            if (m_shownViewRight == canViewPayroll() && m_shownManageRight == canManagePayroll())
                return;
            buildPayroll();
            reload();
        },
        true);
}

// Defined here, where Section is complete: destroying the unique_ptrs in m_sections needs the full
// type.
EmployeeDetailPage::~EmployeeDetailPage() = default;

// Read from the clock at each call, so a sheet left open past midnight works with the new day.
QDate EmployeeDetailPage::today() const { return m_clock->now().date(); }

void EmployeeDetailPage::buildIdentity(QVBoxLayout* column)
{
    QFrame* identity = card(this, QStringLiteral("employee_identity"));
    auto* lines = new QVBoxLayout(identity);
    lines->setContentsMargins(16, 12, 16, 12);
    lines->setSpacing(4);
    QLabel* type = textLabel(m_employee.typeLabel(), identity, true);
    type->setObjectName(QStringLiteral("employee_identity_type"));
    lines->addWidget(type);
    if (m_employee.position) {
        QLabel* position = textLabel(QStringLiteral("Poste : ") + *m_employee.position, identity);
        position->setObjectName(QStringLiteral("employee_identity_position"));
        lines->addWidget(position);
    }
    // Both conditions count: a site worker with a daily rate shows that rate, while a site worker
    // without one shows the monthly salary like other employees.
    const bool byTheDay = m_employee.isSiteWorker() && m_employee.dailyRate;
    QLabel* pay
        = textLabel(byTheDay ? QStringLiteral("Tarif journalier : ") + money(*m_employee.dailyRate)
                             : QStringLiteral("Salaire mensuel (historique) : ") + money(m_employee.salary),
            identity);
    pay->setObjectName(QStringLiteral("employee_identity_pay"));
    lines->addWidget(pay);
    // Kept because buildPayroll takes the card's parent as the parent of its own area.
    m_identity = identity;
    column->addWidget(identity);
}

// The no-access card or the three sections, for the rights of the user now known.
void EmployeeDetailPage::buildPayroll()
{
    // Recorded first, so that the next change of user is compared with the rights this build was
    // made for.
    m_shownViewRight = canViewPayroll();
    m_shownManageRight = canManagePayroll();
    // Deletes the former area with its widgets, or does nothing on the first build. The sections
    // still point into it, so they are reset before anything else can use them.
    delete m_payroll;
    m_noAccess = nullptr;
    for (auto& s : m_sections)
        s.reset();
    // The contracts read under the former rights are forgotten, which keeps payroll generation off
    // until a new read lands.
    m_loadedContracts.reset();
    // The card was created under the page, but adding it to m_body moved it into the scrolled
    // widget; its parent is therefore the widget that m_body lays out.
    m_payroll = new QWidget(m_identity->parentWidget());
    auto* column = new QVBoxLayout(m_payroll);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_body->insertWidget(1, m_payroll);
    if (!canViewPayroll()) {
        QFrame* noAccess = card(m_payroll, QStringLiteral("employee_no_access"));
        auto* line = new QVBoxLayout(noAccess);
        line->setContentsMargins(16, 12, 16, 12);
        QLabel* text = textLabel(
            QStringLiteral("Vous n'avez pas accès aux avances, contrats et paies de cet employé."), noAccess,
            false, true);
        text->setObjectName(QStringLiteral("employee_no_access_text"));
        line->addWidget(text);
        column->addWidget(noAccess);
        m_noAccess = noAccess;
        // The sections stay null here. The accessors, reload and loadSection take a null section
        // as absent, so no read starts.
        return;
    }
    struct Spec {
        SectionKind kind;
        const char* title;
        const char* action;
        const char* name;
    };
    // The order here is the order on screen. Titles and actions are decoded as UTF-8 for their
    // accents; the last column is plain ASCII and completes the object names, such as
    // section_retry_runs.
    const Spec specs[] = {
        { SectionKind::advances, "Avances", "Ajouter", "advances" },
        { SectionKind::contracts, "Contrats", "Nouveau contrat", "contracts" },
        { SectionKind::runs, "Paies", "Générer une paie", "runs" },
    };
    for (const Spec& spec : specs) {
        auto s = std::make_unique<Section>();
        const QString name = QString::fromLatin1(spec.name);
        auto* header = new QHBoxLayout;
        QLabel* title = textLabel(QString::fromUtf8(spec.title), m_payroll, true);
        title->setObjectName(QStringLiteral("section_title_") + name);
        AppTheme::applyTextStyle(title, TextStyle::titleMedium);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        header->addWidget(title, 1);
        if (canManagePayroll()) {
            s->action
                = new QPushButton(AppIcons::icon(AppIcon::add), QString::fromUtf8(spec.action), m_payroll);
            s->action->setObjectName(QStringLiteral("section_action_") + name);
            header->addWidget(s->action);
        }
        column->addLayout(header);
        s->stack = new QStackedWidget(m_payroll);
        s->stack->setObjectName(QStringLiteral("section_") + name);
        // Created without a parent; adding it to the stack below gives it one, and with it an
        // owner.
        s->progress = centred(new CircularProgressIndicator);
        s->message = new QWidget(s->stack);
        auto* messageRow = new QHBoxLayout(s->message);
        messageRow->setContentsMargins(0, 0, 0, 0);
        s->messageText = textLabel(QString(), s->message, false, true);
        s->messageText->setObjectName(QStringLiteral("section_message_") + name);
        s->retry = new QPushButton(QStringLiteral("Réessayer"), s->message);
        s->retry->setObjectName(QStringLiteral("section_retry_") + name);
        messageRow->addWidget(s->messageText, 1);
        messageRow->addWidget(s->retry);
        s->list = new QWidget(s->stack);
        s->listLayout = new QVBoxLayout(s->list);
        s->listLayout->setContentsMargins(0, 0, 0, 0);
        s->listLayout->setSpacing(6);
        s->stack->addWidget(s->progress);
        s->stack->addWidget(s->message);
        s->stack->addWidget(s->list);
        // The Maximum vertical policy keeps a section from growing past its size hint, so spare
        // height goes to the stretch at the end of the page.
        s->stack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        column->addWidget(s->stack);
        // Copied for the handler, which outlives the local table that `spec` refers to. Retry
        // reads this section again and leaves the two others alone.
        const SectionKind kind = spec.kind;
        connect(s->retry, &QPushButton::clicked, this, [this, kind] { loadSection(kind); });
        m_sections[int(kind)] = std::move(s);
    }
    connect(section(SectionKind::advances).action, &QPushButton::clicked, this, [this] { addAdvance(); });
    connect(section(SectionKind::contracts).action, &QPushButton::clicked, this, [this] { addContract(); });
    connect(section(SectionKind::runs).action, &QPushButton::clicked, this, [this] { generatePayrollRun(); });
    // No contracts are loaded at this point, so the generate button starts disabled.
    updateGenerateButton();
}

// The section must exist: the pointer is dereferenced untested. Callers check m_sections first, or
// run as the answer to a read that belongs to the section itself.
EmployeeDetailPage::Section& EmployeeDetailPage::section(SectionKind kind) const
{
    return *m_sections[int(kind)];
}

EmployeeDetailPage::SectionState EmployeeDetailPage::sectionState(SectionKind kind) const
{
    return m_sections[int(kind)] ? section(kind).state : SectionState::empty;
}

// The label keeps its last text in the other states, so the state decides. After "Aucune avance."
// and a reload that brings rows, the label still holds those words but this returns an empty
// string.
QString EmployeeDetailPage::sectionMessage(SectionKind kind) const
{
    if (!m_sections[int(kind)])
        return {};
    const SectionState state = section(kind).state;
    return state == SectionState::empty || state == SectionState::failed ? section(kind).messageText->text()
                                                                         : QString();
}

QPushButton* EmployeeDetailPage::retryButton(SectionKind kind) const
{
    return m_sections[int(kind)] ? section(kind).retry : nullptr;
}

// Direct children are the row cards; their labels and buttons lie deeper and are left out. Rows
// dropped by clearRows remain children until the event loop deletes them, and being hidden is what
// tells them apart.
QList<QWidget*> EmployeeDetailPage::rows(SectionKind kind) const
{
    QList<QWidget*> out;
    if (!m_sections[int(kind)] || section(kind).state != SectionState::listed)
        return out;
    for (QWidget* row : section(kind).list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!row->isHidden())
            out.append(row);
    return out;
}

QPushButton* EmployeeDetailPage::actionButton(SectionKind kind) const
{
    return m_sections[int(kind)] ? section(kind).action : nullptr;
}

// The three sections are built together, so testing one is enough. Their reads are independent:
// one may fail while the others fill.
void EmployeeDetailPage::reload()
{
    // Without the right nothing is asked of the server.
    if (!canViewPayroll() || !m_sections[0])
        return;
    loadSection(SectionKind::advances);
    loadSection(SectionKind::contracts);
    loadSection(SectionKind::runs);
}

// A later read of a section replaces an earlier one's answer, whichever arrives first.
void EmployeeDetailPage::loadSection(SectionKind kind)
{
    if (!m_employee.id || !m_sections[int(kind)])
        return;
    // The state changes before the read starts, so rows() already answers with nothing while the
    // old row widgets still exist behind the progress page.
    Section& s = section(kind);
    s.state = SectionState::loading;
    s.stack->setCurrentWidget(s.progress);
    const qint64 id = *m_employee.id;
    const auto failed = [this, kind](const std::exception_ptr& error) {
        showFailure(kind, SnackbarUtil::extractMessage(error));
    };
    switch (kind) {
    case SectionKind::advances:
        s.loads.start(
            this, m_employees->findAdvancesByEmployee(id),
            [this](const QList<AdvancePayment>& advances) { showAdvances(advances); }, failed);
        break;
    case SectionKind::contracts:
        // From the start of the read until its answer, no run can be generated from contracts that
        // may be out of date. The ids of advances and runs are kept instead until the next list
        // replaces them.
        m_loadedContracts.reset();
        updateGenerateButton();
        s.loads.start(
            this, m_contracts->findByEmployee(id),
            [this](const QList<Contract>& contracts) { showContracts(contracts); }, failed);
        break;
    case SectionKind::runs:
        s.loads.start(
            this, m_runs->findByEmployee(id), [this](const QList<PayrollRun>& runs) { showRuns(runs); },
            failed);
        break;
    }
}

namespace {

// Deletion is deferred so that a row is not destroyed while a signal from one of its own buttons
// is still being handled. Hiding takes effect at once: the layout gives the row no more room, and
// rows() and chainTabs() skip it.
void clearRows(QWidget* list)
{
    for (QWidget* row : list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        row->hide();
        row->deleteLater();
    }
}

} // namespace

// A write left unconfirmed whose record a list read again shows done is said done, never
// "n'est pas confirmé" beside it.
void EmployeeDetailPage::sayShownOutcomes(const EmployeeSheetWrites::Lists& lists)
{
    // The part after the last slash selects the sentence: a target ending in "/run" gives "run"
    // and the draft message. Each settled target gets its own message, and a kind not listed below
    // passes without one.
    for (const QString& target : m_writes->settleShown(lists)) {
        const QString kind = target.section(QLatin1Char('/'), -1);
        if (kind == QLatin1String("advance"))
            SnackbarUtil::showSuccess(this, QStringLiteral("Avance enregistrée."));
        else if (kind == QLatin1String("contract"))
            SnackbarUtil::showSuccess(this, QStringLiteral("Contrat créé."));
        else if (kind == QLatin1String("terminate"))
            SnackbarUtil::showSuccess(this, QStringLiteral("Contrat terminé."));
        else if (kind == QLatin1String("run"))
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon de paie généré."));
        else if (kind == QLatin1String("pay"))
            SnackbarUtil::showSuccess(this, QStringLiteral("Paie marquée comme payée."));
    }
}

// Runs when a read of the advances lands. Pending writes are settled against the new list first,
// then the rows are replaced. The ids are stored even for an empty list, so that the next advance
// is sent with what the sheet last showed.
void EmployeeDetailPage::showAdvances(const QList<AdvancePayment>& advances)
{
    sayShownOutcomes({ .employeeId = *m_employee.id, .advances = advances });
    Section& s = section(SectionKind::advances);
    clearRows(s.list);
    m_loadedAdvances = idsOf(advances);
    if (advances.isEmpty()) {
        s.messageText->setText(QStringLiteral("Aucune avance."));
        // A failed read may have left the retry button visible on this shared page; an empty list
        // is a valid answer and offers none.
        s.retry->hide();
        s.state = SectionState::empty;
        s.stack->setCurrentWidget(s.message);
        return;
    }
    for (const AdvancePayment& advance : advances) {
        // An advance without a reason shows "-", so the card keeps its second line.
        RowCard row = rowCard(s.list, QStringLiteral("advance_row"), money(advance.amount),
            advance.reason.value_or(QStringLiteral("-")));
        row.end->addWidget(advance.deducted ? chip(QStringLiteral("Déduite"), doneColor(), row.frame)
                                            : chip(QStringLiteral("À déduire"), draftColor(), row.frame));
        s.listLayout->addWidget(row.frame);
    }
    s.state = SectionState::listed;
    s.stack->setCurrentWidget(s.list);
    // Rows are new widgets after each read, so the tab order is rebuilt once they are in place.
    chainTabs();
}

void EmployeeDetailPage::showContracts(const QList<Contract>& contracts)
{
    sayShownOutcomes({ .employeeId = *m_employee.id, .contracts = contracts });
    Section& s = section(SectionKind::contracts);
    clearRows(s.list);
    // An empty list counts as loaded too: the generate button becomes enabled, and
    // generatePayrollRun then answers that an active contract is needed.
    m_loadedContracts = contracts;
    updateGenerateButton();
    if (contracts.isEmpty()) {
        s.messageText->setText(QStringLiteral("Aucun contrat — créez-en un pour pouvoir générer une paie."));
        s.retry->hide();
        s.state = SectionState::empty;
        s.stack->setCurrentWidget(s.message);
        return;
    }
    for (const Contract& contract : contracts) {
        QString since = QStringLiteral("Depuis le ") + ltr(DayText::slashed(contract.startDate));
        if (contract.endDate)
            since += QStringLiteral(" jusqu'au ") + ltr(DayText::slashed(*contract.endDate));
        RowCard row = rowCard(s.list, QStringLiteral("contract_row"),
            contract.typeLabel() + QStringLiteral(" — ") + money(contract.baseSalary)
                + QStringLiteral(" / mois"),
            since);
        // An active contract gets its chip, plus the stop button if the user may manage payroll;
        // an ended one gets a chip alone, so it cannot be ended again from here.
        if (contract.isActive()) {
            row.end->addWidget(chip(QStringLiteral("Actif"), doneColor(), row.frame));
            if (canManagePayroll()) {
                QToolButton* stop = iconButton(AppIcons::icon(AppIcon::block, AppTheme::colors().error),
                    QStringLiteral("Terminer le contrat"), QStringLiteral("contract_terminate"), row.frame);
                // The contract is captured by value because the list passed in may not outlive
                // this call, while the button does.
                connect(stop, &QToolButton::clicked, this, [this, contract] { terminateContract(contract); });
                row.end->addWidget(stop);
            }
        } else {
            row.end->addWidget(chip(QStringLiteral("Terminé"), endedColor(), row.frame));
        }
        s.listLayout->addWidget(row.frame);
    }
    s.state = SectionState::listed;
    s.stack->setCurrentWidget(s.list);
    chainTabs();
}

void EmployeeDetailPage::showRuns(const QList<PayrollRun>& runs)
{
    sayShownOutcomes({ .employeeId = *m_employee.id, .runs = runs });
    Section& s = section(SectionKind::runs);
    clearRows(s.list);
    // These ids go with the next generation request as the runs already known to the sheet.
    m_loadedRuns = idsOf(runs);
    if (runs.isEmpty()) {
        s.messageText->setText(QStringLiteral("Aucune paie."));
        s.retry->hide();
        s.state = SectionState::empty;
        s.stack->setCurrentWidget(s.message);
        return;
    }
    for (const PayrollRun& run : runs) {
        QString amounts = QStringLiteral("Brut : ") + money(run.grossAmount)
            + QStringLiteral("  ·  Retenues : ") + money(run.deductionAmount);
        if (run.projectName)
            amounts += QStringLiteral("  ·  ") + *run.projectName;
        RowCard row = rowCard(s.list, QStringLiteral("run_row"),
            ltr(DayText::slashed(run.periodStart)) + QStringLiteral(" – ")
                + ltr(DayText::slashed(run.periodEnd)) + QStringLiteral(" — Net : ") + money(run.netAmount),
            amounts);
        // The payslip button is on every row, paid or not, and needs no managing right. The run is
        // captured by value, as the button outlives this call.
        QToolButton* pdf
            = iconButton(MaterialIcons::icon(QStringLiteral("picture_as_pdf"), AppTheme::colors().primary),
                QStringLiteral("Bulletin PDF"), QStringLiteral("run_payslip"), row.frame);
        connect(pdf, &QToolButton::clicked, this, [this, run] { viewPayslip(run); });
        row.end->addWidget(pdf);
        // Three cases: a paid run shows its chip; an unpaid one shows the pay button to a user who
        // may manage payroll; for other users an unpaid run shows neither.
        if (run.isPaid()) {
            row.end->addWidget(chip(QStringLiteral("Payée"), doneColor(), row.frame));
        } else if (canManagePayroll()) {
            auto* pay = new QPushButton(QStringLiteral("Marquer payée"), row.frame);
            pay->setObjectName(QStringLiteral("run_pay"));
            connect(pay, &QPushButton::clicked, this, [this, run] { payRun(run); });
            row.end->addWidget(pay);
        }
        s.listLayout->addWidget(row.frame);
    }
    s.state = SectionState::listed;
    s.stack->setCurrentWidget(s.list);
    chainTabs();
}

// A failed read says so in its section, with a retry; the other sections stay as they are.
void EmployeeDetailPage::showFailure(SectionKind kind, const QString& message)
{
    Section& s = section(kind);
    // The old rows are removed as well, so nothing from an earlier read remains behind the error.
    clearRows(s.list);
    s.messageText->setText(QStringLiteral("Erreur : ") + message);
    s.retry->show();
    s.state = SectionState::failed;
    s.stack->setCurrentWidget(s.message);
    // Without a contract list the generate button stays disabled until a retry succeeds. Advances
    // and runs need no such step: the ids from their last successful read are kept.
    if (kind == SectionKind::contracts) {
        m_loadedContracts.reset();
        updateGenerateButton();
    }
}

// The keyboard goes through the sections in their order, each action before its rows' controls
// (rows come after the page was built, so they would otherwise come last).
void EmployeeDetailPage::chainTabs()
{
    QList<QWidget*> chain;
    for (const auto& s : m_sections) {
        // The chain makes sense with all sections present; if one is missing, the tab order is
        // left as it was.
        if (!s)
            return;
        if (s->action)
            chain.append(s->action);
        // Included even while hidden, since Qt passes over hidden widgets when tabbing; it then
        // has its place if a later read fails.
        chain.append(s->retry);
        // The search goes through all levels of the list, so it also meets buttons of rows
        // awaiting deletion. Their hidden row card excludes them.
        for (QAbstractButton* button : s->list->findChildren<QAbstractButton*>())
            if (!button->parentWidget()->isHidden())
                chain.append(button);
    }
    // Links neighbours in pairs: a chain A, B, C gives the calls (A, B) and (B, C). Starting at 1
    // means a chain of one makes no call.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

// Only the contracts the server gave tell whether a run can be asked for.
void EmployeeDetailPage::updateGenerateButton()
{
    // The section is null before the first build or without the viewing right, and its action is
    // null without the managing right. The test is on the list being loaded, not on its content.
    if (m_sections[int(SectionKind::runs)] && section(SectionKind::runs).action)
        section(SectionKind::runs).action->setEnabled(m_loadedContracts.has_value());
}

} // namespace zantiro
