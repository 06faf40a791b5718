// The employee sheet's actions: each write once through the sheet's writes, then the lists as the
// server holds them; the payslip shown.
#include "features/payroll/presentation/pages/employee_detail_page.h"

#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/payroll/controllers/employee_sheet_writes.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/presentation/dialogs/advance_contract_dialogs.h"
#include "features/payroll/presentation/dialogs/generate_payroll_run_dialog.h"
#include "features/payroll/presentation/pages/employee_sheet_parts.h"
#include "features/payroll/presentation/pay_amount.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_sites.h"

#include <QPushButton>

#include <algorithm>

namespace zantiro {

using namespace employee_sheet;
using payroll_ui::shortDate;

void EmployeeDetailPage::addAdvance()
{
    if (!m_employee.id || !canManagePayroll())
        return;
    auto* dialog = new AddAdvanceDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<AdvanceInput> input = dialog->input();
        if (!input)
            return;
        startTask(this, m_writes->addAdvance(*m_employee.id, input->amount, input->reason, m_loadedAdvances),
            [this](const WriteEnd& end) { settleWrite(end, QStringLiteral("Avance enregistrée.")); });
    });
    dialog->open();
}

void EmployeeDetailPage::addContract()
{
    if (!m_employee.id || !canManagePayroll())
        return;
    auto* dialog = new AddContractDialog(today(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<ContractInput> input = dialog->input();
        if (!input)
            return;
        QSet<qint64> listed;
        if (m_loadedContracts)
            listed = idsOf(*m_loadedContracts);
        startTask(this,
            m_writes->addContract(*m_employee.id, input->contractType,
                QDateTime(input->startDate, QTime(0, 0)), input->baseSalary, input->dailyRate, listed),
            [this](const WriteEnd& end) { settleWrite(end, QStringLiteral("Contrat créé.")); });
    });
    dialog->open();
}

void EmployeeDetailPage::terminateContract(const Contract& contract)
{
    if (!contract.id || !canManagePayroll())
        return;
    const qint64 id = *contract.id;
    const QDate start = contract.startDate.date();
    const QDate last = today().addDays(3650);
    // A contract that starts later than today opens on its start, the first day it may end.
    pickDay(this, { std::max(today(), start), start, last }, [this, id](QDate end) {
        startTask(this, m_writes->terminate(*m_employee.id, id, QDateTime(end, QTime(0, 0))),
            [this](const WriteEnd& ended) { settleWrite(ended, QStringLiteral("Contrat terminé.")); });
    });
}

void EmployeeDetailPage::payRun(const PayrollRun& run)
{
    if (!run.id || !canManagePayroll())
        return;
    const qint64 id = *run.id;
    Confirmation question;
    question.title = QStringLiteral("Confirmer le paiement");
    question.text = QStringLiteral("Marquer cette paie comme payée (net : ") + money(run.netAmount)
        + QStringLiteral(
            ") ? Les avances incluses seront définitivement déduites. Cette action est irréversible.");
    question.confirmLabel = QStringLiteral("Confirmer");
    question.objectName = QStringLiteral("run_pay_dialog");
    askConfirmation(this, question, [this, id] {
        startTask(this, m_writes->markPaid(*m_employee.id, id), [this](const WriteEnd& end) {
            settleWrite(end, QStringLiteral("Paie marquée comme payée."),
                QStringLiteral("Le paiement n'est pas confirmé"));
        });
    });
}

void EmployeeDetailPage::viewPayslip(const PayrollRun& run)
{
    if (!run.id)
        return;
    const QString title = QStringLiteral("Bulletin de paie — ") + shortDate(run.periodStart);
    startTask(
        this, m_runs->fetchPayslipPdfBytes(*run.id),
        [this, title](const QByteArray& bytes) {
            m_container.read(navServiceProvider)
                ->pushRoute(QStringLiteral("invoicePdfViewer"),
                    { { QStringLiteral("bytes"), bytes }, { QStringLiteral("title"), title } });
        },
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(
                this, QStringLiteral("Erreur PDF: ") + SnackbarUtil::extractMessage(error));
        });
}

void EmployeeDetailPage::generatePayrollRun()
{
    if (!m_employee.id || !canManagePayroll() || !m_loadedContracts)
        return;
    QList<Contract> active;
    for (const Contract& contract : std::as_const(*m_loadedContracts))
        if (contract.isActive())
            active.append(contract);
    if (active.isEmpty()) {
        SnackbarUtil::showError(this, QStringLiteral("Créez un contrat actif avant de générer une paie."));
        return;
    }
    const Contract contract = active.first();
    // The pending advances afresh: one deducted meanwhile is not offered.
    startTask(
        this, m_employees->findAdvancesByEmployee(*m_employee.id),
        [this, contract](const QList<AdvancePayment>& advances) {
            QList<AdvancePayment> pending;
            for (const AdvancePayment& advance : advances)
                if (!advance.deducted)
                    pending.append(advance);
            GeneratePayrollRunDialog::Params params { m_employee, contract, pending, today(),
                m_container.read(payrollSitesReaderProvider), m_container.read(schedulerProvider) };
            auto* dialog = new GeneratePayrollRunDialog(std::move(params), this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            connect(dialog, &QDialog::accepted, this, [this, dialog] {
                if (const std::optional<GenerateRunInput> input = dialog->input())
                    sendGeneration(*input);
            });
            dialog->open();
        },
        [this](const std::exception_ptr& error) { SnackbarUtil::showException(this, error); });
}

void EmployeeDetailPage::sendGeneration(const GenerateRunInput& input)
{
    PayrollRunGeneration generation;
    generation.employeeId = *m_employee.id;
    generation.projectId = m_employee.isSiteWorker() ? input.projectId : std::nullopt;
    generation.periodStart = QDateTime(input.periodStart, QTime(0, 0));
    generation.periodEnd = QDateTime(input.periodEnd, QTime(0, 0));
    generation.paymentMethod = input.paymentMethod;
    generation.paymentReference = input.paymentReference;
    generation.notes = input.notes;
    generation.manualLines = input.manualLines;
    generation.advanceIds = input.advanceIds;
    startTask(this, m_writes->generate(std::move(generation), m_loadedRuns), [this](const WriteEnd& end) {
        settleWrite(end, QStringLiteral("Brouillon de paie généré."),
            QStringLiteral("La génération n'est pas confirmée"));
    });
}

void EmployeeDetailPage::settleWrite(const WriteEnd& end, const QString& saved, const QString& unconfirmed)
{
    if (end.isSaved() || end.found) {
        SnackbarUtil::showSuccess(this, saved);
        reload();
        return;
    }
    if (end.status == WriteStatus::refused || (end.status == WriteStatus::alreadyDone && !end.retried)) {
        // Nothing of the user's changed (a first attempt refused as done is another's): the lists
        // stay as they were.
        SnackbarUtil::showException(this, end.failure);
        return;
    }
    // Lost, or done already: the lists as the server holds them now, before anything is asked again.
    SnackbarUtil::showError(this,
        end.status == WriteStatus::unknown ? writeFailureWords(end, unconfirmed) : failureWords(end.failure));
    reload();
}

} // namespace zantiro
