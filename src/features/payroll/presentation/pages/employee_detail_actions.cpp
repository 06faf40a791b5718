// The employee sheet's actions: each write once through the sheet's writes, then the lists as the
// server holds them; the payslip shown.
#include "features/payroll/presentation/pages/employee_detail_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/failure_words.h"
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

// Opens the advance form and passes its input to sendAdvance once accepted; nothing is written
// while the form is open. The guard also covers the later dereferences of m_employee.id, here and
// in sendAdvance, which do not test it again.
void EmployeeDetailPage::addAdvance()
{
    if (!m_employee.id || !canManagePayroll())
        return;
    auto* dialog = new AddAdvanceDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // An advance left unconfirmed, as it was sent, rather than a fresh form.
    if (const std::optional<QJsonObject> sent
        = m_writes->unconfirmed(EmployeeSheetWrites::advanceTarget(*m_employee.id))) {
        // QJsonValue::toString() gives an empty string for a value that is absent or null, so the
        // type is tested first: a missing reason comes back as nullopt, while a reason sent as ""
        // stays an empty string.
        const QJsonValue reason = sent->value(QStringLiteral("reason"));
        dialog->fill(AdvanceInput { sent->value(QStringLiteral("amount")).toDouble(),
            reason.isString() ? std::optional(reason.toString()) : std::nullopt });
    }
    // WA_DeleteOnClose defers the deletion, so the dialog can still be read when accepted is
    // emitted. m_loadedAdvances is read at this moment, not when the form was opened, so a list
    // reloaded meanwhile counts.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        if (const std::optional<AdvanceInput> input = dialog->input())
            sendAdvance(*input, m_loadedAdvances);
    });
    dialog->open();
}

// Sends the advance with `listed`, the ids of the advances the sheet knew when the user asked. If
// an earlier advance turns out to be the one saved, the one asked now is still open: the user is
// asked, and a yes calls this method again with the stored id added. With listed {4, 7} and stored
// id 9, the second call carries {4, 7, 9}. Other outcomes go to settleWrite.
void EmployeeDetailPage::sendAdvance(const AdvanceInput& input, const QSet<qint64>& listed)
{
    startTask(this, m_writes->addAdvance(*m_employee.id, input.amount, input.reason, listed),
        [this, input, listed](const WriteResult<AdvancePayment>& result) {
            // Both tests are needed: without a record there is no stored amount to quote and no id
            // to add, so that case is left to settleWrite.
            if (result.earlierIsSaved() && result.record) {
                const AdvancePayment stored = *result.record;
                askSecond(QStringLiteral("L'avance de %1 est enregistrée. Enregistrer aussi %2 ?")
                              .arg(money(stored.amount), money(input.amount)),
                    [this, input, listed, stored] { sendAdvance(input, withId(listed, stored.id)); });
                return;
            }
            settleWrite(result, QStringLiteral("Avance enregistrée."));
        });
}

void EmployeeDetailPage::addContract()
{
    if (!m_employee.id || !canManagePayroll())
        return;
    auto* dialog = new AddContractDialog(today(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A contract left unconfirmed, as it was sent, rather than a fresh form.
    if (const std::optional<QJsonObject> sent
        = m_writes->unconfirmed(EmployeeSheetWrites::contractTarget(*m_employee.id))) {
        const QJsonValue rate = sent->value(QStringLiteral("dailyRate"));
        dialog->fill(ContractInput { sent->value(QStringLiteral("contractType")).toString(),
            QDate::fromString(sent->value(QStringLiteral("startDate")).toString(), Qt::ISODate),
            sent->value(QStringLiteral("baseSalary")).toDouble(),
            rate.isDouble() ? std::optional(rate.toDouble()) : std::nullopt });
    }
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const std::optional<ContractInput> input = dialog->input();
        if (!input)
            return;
        // m_loadedContracts holds nothing while the contracts are being read or after a failed
        // read; the set then stays empty and the optional is not dereferenced.
        QSet<qint64> listed;
        if (m_loadedContracts)
            listed = idsOf(*m_loadedContracts);
        sendContract(*input, listed);
    });
    dialog->open();
}

// Follows the same round as sendAdvance: send, and if an earlier contract is the one saved, ask
// before sending this one with the stored id among the known ones. The chosen start day travels as
// midnight, local time.
void EmployeeDetailPage::sendContract(const ContractInput& input, const QSet<qint64>& listed)
{
    startTask(this,
        m_writes->addContract(*m_employee.id, input.contractType, QDateTime(input.startDate, QTime(0, 0)),
            input.baseSalary, input.dailyRate, listed),
        [this, input, listed](const WriteResult<Contract>& result) {
            if (result.earlierIsSaved() && result.record) {
                const Contract stored = *result.record;
                // A Contract holding just the asked type, so that both labels in the question come
                // from the same typeLabel().
                Contract asked;
                asked.contractType = input.contractType;
                // One arg() call with four values replaces them in a single pass, so a percent
                // sign inside a label or an amount is not taken for a placeholder.
                askSecond(
                    QStringLiteral("Le contrat %1 de %2 est enregistré. Créer aussi un contrat %3 de %4 ?")
                        .arg(stored.typeLabel(), money(stored.baseSalary), asked.typeLabel(),
                            money(input.baseSalary)),
                    [this, input, listed, stored] { sendContract(input, withId(listed, stored.id)); });
                return;
            }
            settleWrite(result, QStringLiteral("Contrat créé."));
        });
}

void EmployeeDetailPage::terminateContract(const Contract& contract)
{
    if (!contract.id || !canManagePayroll())
        return;
    // Copied out because `contract` lives in the row button's handler, and a reload deletes that
    // row, possibly while the calendar is still open.
    const qint64 id = *contract.id;
    const QDate start = contract.startDate.date();
    // The limit counts from today, not from the contract's start. With today 10 June, a contract
    // begun on 1 January opens the calendar on 10 June and accepts days back to 1 January; one
    // starting on 1 July opens on 1 July and accepts nothing earlier.
    const QDate last = today().addDays(3650);
    // A contract that starts later than today opens on its start, the first day it may end.
    pickDay(this, { std::max(today(), start), start, last }, [this, id](QDate end) {
        startTask(this, m_writes->terminate(*m_employee.id, id, QDateTime(end, QTime(0, 0))),
            [this](const WriteResult<Contract>& ended) {
                // An end asked before, whose outcome was unknown, is the one the server holds: a
                // contract ends once.
                if (ended.earlierIsSaved()) {
                    // The record may be missing or carry no end date; the message then names no
                    // date. The date quoted is the one in the record, not `end`, which was not
                    // applied.
                    const std::optional<QDateTime> on = ended.record ? ended.record->endDate : std::nullopt;
                    SnackbarUtil::showSuccess(this,
                        on ? QStringLiteral("Contrat terminé au %1, la date envoyée en premier ; la date "
                                            "choisie ensuite n'est pas appliquée.")
                                 .arg(DayText::slashed(*on))
                           : QStringLiteral("Contrat terminé, à la date envoyée en premier ; la date "
                                            "choisie ensuite n'est pas appliquée."));
                    reload();
                    return;
                }
                settleWrite(ended, QStringLiteral("Contrat terminé."),
                    QStringLiteral("La fin du contrat n'est pas confirmée"));
            });
    });
}

void EmployeeDetailPage::payRun(const PayrollRun& run)
{
    if (!run.id || !canManagePayroll())
        return;
    // The id outlives the row, which a reload may delete before the user answers. The net amount
    // in the question is the one last read for that row; the request itself carries just the
    // employee's and the run's ids.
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

// Asks for no managing right, unlike the actions that write. Nothing changes on the server's
// lists, so neither outcome reloads them.
void EmployeeDetailPage::viewPayslip(const PayrollRun& run)
{
    if (!run.id)
        return;
    // Built before the fetch and captured by value, because `run` may be gone by the time the PDF
    // arrives.
    const QString title = QStringLiteral("Bulletin de paie — ") + DayText::slashed(run.periodStart);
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

// Works in two steps: the active contract comes from the list already loaded, then the advances
// are fetched and the form opens with both. Without a loaded contract list it does nothing, since
// it could not tell "no active contract" from "not read yet".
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
    // With several active contracts, the first in the list's order is used. It is copied because a
    // reload during the fetch below resets m_loadedContracts.
    const Contract contract = active.first();
    // The pending advances afresh: one deducted meanwhile is not offered.
    startTask(
        this, m_employees->findAdvancesByEmployee(*m_employee.id),
        [this, contract](const QList<AdvancePayment>& advances) {
            // Three advances of which one is deducted give a form offering the two others; with
            // none pending the form still opens, with an empty list.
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

// Turns the form's input into a complete request, then hands it to the overload below, which can
// send the same request again after a question without going back to the form.
void EmployeeDetailPage::sendGeneration(const GenerateRunInput& input)
{
    PayrollRunGeneration generation;
    generation.employeeId = *m_employee.id;
    // A project is kept for a site worker alone; for other employees one present in the input is
    // dropped.
    generation.projectId = m_employee.isSiteWorker() ? input.projectId : std::nullopt;
    // Both ends are midnight at the start of their day: a period from 1 to 31 March ends on 31
    // March at 00:00. secondRunQuestion therefore compares dates, not times.
    generation.periodStart = QDateTime(input.periodStart, QTime(0, 0));
    generation.periodEnd = QDateTime(input.periodEnd, QTime(0, 0));
    generation.paymentMethod = input.paymentMethod;
    generation.paymentReference = input.paymentReference;
    generation.notes = input.notes;
    generation.manualLines = input.manualLines;
    generation.advanceIds = input.advanceIds;
    sendGeneration(generation, m_loadedRuns);
}

namespace {

// The run first sent is stored; the question names what differs in the one asked now (what the
// stored run lacks), and says that the same period again is a second payroll.
QString secondRunQuestion(const PayrollRun& stored, const PayrollRunGeneration& asked)
{
    // Example: stored 1 to 31 March with reference A1, asked for the same days with B2. The period
    // counts as the same, the one difference listed is the reference B2, and the sentence about a
    // second payroll of the period is added at the end.
    const bool samePeriod = stored.periodStart.date() == asked.periodStart.date()
        && stored.periodEnd.date() == asked.periodEnd.date();
    QStringList differs;
    if (!samePeriod)
        differs << QStringLiteral("la période du %1 au %2")
                       .arg(DayText::slashed(asked.periodStart), DayText::slashed(asked.periodEnd));
    // An absent reference and an empty one count as equal, so leaving the field blank is not
    // reported as a change. The notes are compared the same way.
    if (stored.paymentReference.value_or(QString()) != asked.paymentReference.value_or(QString()))
        differs << (asked.paymentReference
                ? QStringLiteral("la référence « %1 »").arg(*asked.paymentReference)
                : QStringLiteral("la référence effacée"));
    if (stored.paymentMethod != asked.paymentMethod)
        differs << QStringLiteral("le mode de paiement");
    if (stored.notes.value_or(QString()) != asked.notes.value_or(QString()))
        differs << QStringLiteral("les notes");
    // The project, the manual lines and the advances are not compared, so the list can be empty
    // although the requests differ; a general phrase then takes its place.
    const QString changes = differs.isEmpty() ? QStringLiteral("ce qui a été saisi depuis")
                                              : differs.join(QStringLiteral(", "));
    // The changes fill both %3 at once, and the single arg() call keeps a percent sign typed in a
    // reference from being replaced in turn.
    QString question
        = QStringLiteral("La paie du %1 au %2 est enregistrée en brouillon telle qu'elle a été "
                         "envoyée la première fois : %3 n'y figure pas. Générer une autre paie avec "
                         "%3 ?")
              .arg(DayText::slashed(stored.periodStart), DayText::slashed(stored.periodEnd), changes);
    if (samePeriod)
        question += QStringLiteral(" Ce serait une deuxième paie de la même période pour cet employé.");
    return question;
}

} // namespace

// The request and the known ids are captured by value, so a yes to the question repeats exactly
// what was asked, whatever the form or the lists have become. The added id marks the stored run as
// known for that next attempt.
void EmployeeDetailPage::sendGeneration(const PayrollRunGeneration& generation, const QSet<qint64>& listed)
{
    startTask(this, m_writes->generate(generation, listed),
        [this, generation, listed](const WriteResult<PayrollRun>& result) {
            if (result.earlierIsSaved() && result.record) {
                const PayrollRun stored = *result.record;
                askSecond(secondRunQuestion(stored, generation), [this, generation, listed, stored] {
                    sendGeneration(generation, withId(listed, stored.id));
                });
                return;
            }
            settleWrite(result, QStringLiteral("Brouillon de paie généré."),
                QStringLiteral("La génération n'est pas confirmée"));
        });
}

// `again` runs on a yes; on a no nothing more is sent, and the reload has already brought the
// stored record into view. The reload does not alter the ids held by `again`: those are the ones
// captured when the write was first asked, plus the stored one.
void EmployeeDetailPage::askSecond(const QString& question, std::function<void()> again)
{
    reload(); // the record stored, shown while the user answers
    startTask(this, askSecondWrite(this, question), [again = std::move(again)](bool yes) {
        if (yes)
            again();
    });
}

// Works on its own copy, so the caller's set is unchanged. A missing id returns the set as it was,
// and an id already present has no effect.
QSet<qint64> EmployeeDetailPage::withId(QSet<qint64> listed, const std::optional<qint64>& id)
{
    if (id)
        listed.insert(*id);
    return listed;
}

// Sorts the end of a write into three outcomes: saved, with a success message and a reload;
// refused, with an error and no reload; in doubt, with an error and a reload. Callers deal with an
// earlier write found saved before coming here, when they can name it.
void EmployeeDetailPage::settleWrite(const WriteEnd& end, const QString& saved, const QString& unconfirmed)
{
    // A record found for the request asked now counts as saved. One found for an earlier request
    // does not, because the success words would then speak of a change that was not sent.
    if (end.isSaved() || (end.found && !end.earlier)) {
        SnackbarUtil::showSuccess(this, saved);
        reload();
        return;
    }
    // `retried` separates two cases of alreadyDone: false lands here and leaves the lists alone;
    // true goes on below, where the lists are read again because the sheet's own first attempt may
    // be what was done.
    if (end.status == WriteStatus::refused || (end.status == WriteStatus::alreadyDone && !end.retried)) {
        // Nothing of the user's changed (a first attempt refused as done is another's): the lists
        // stay as they were.
        SnackbarUtil::showException(this, end.failure);
        return;
    }
    // Lost, or done already: the lists as the server holds them now, before anything is asked again.
    // The change asked now waits for the request first sent, sent again as it was.
    QString words = end.status == WriteStatus::unknown ? writeFailureWords(end, unconfirmed)
                                                       : failureWords(end.failure);
    // The prefix is for an earlier request still unknown; without it the user would take the words
    // that follow to be about the change just entered.
    if (end.earlier && end.status == WriteStatus::unknown)
        words = QStringLiteral("L'envoi précédent n'est toujours pas confirmé ; il est repris tel qu'il est "
                               "parti, votre modification n'est pas envoyée. ")
            + words;
    SnackbarUtil::showError(this, words);
    reload();
}

} // namespace zantiro
