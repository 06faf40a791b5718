#pragma once

#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "core/state/providers.h"
#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/domain/entities/contract.h"
#include "features/payroll/domain/entities/payroll_run.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class ContractRepository;
class EmployeeRepository;
class PayrollRunRepository;

// The writes of an employee's sheet, each once (docs/CONTRIBUTING.md "A write"). A write is known
// by what it writes to (an employee's advances, contracts or runs, a contract's end, a run's
// payment): asked again after a lost answer, even from the sheet opened anew, it goes under the same
// key, so the server gives back what the first attempt did; asked with other figures meanwhile,
// the first request is settled in its place (`earlier`), and the sheet asks before a second record.
// After a lost answer the employee's list the record belongs to is read back; a record matching
// what was sent that was not listed before the first attempt counts as saved. `listed`: the ids the
// sheet shows.
class EmployeeSheetWrites : public std::enable_shared_from_this<EmployeeSheetWrites> {
public:
    EmployeeSheetWrites(std::shared_ptr<EmployeeRepository> employees,
        std::shared_ptr<ContractRepository> contracts, std::shared_ptr<PayrollRunRepository> runs,
        UnconfirmedWrites writes);

    QCoro::Task<WriteResult<AdvancePayment>> addAdvance(
        qint64 employeeId, double amount, std::optional<QString> reason, QSet<qint64> listed);
    QCoro::Task<WriteResult<Contract>> addContract(qint64 employeeId, QString contractType,
        QDateTime startDate, double baseSalary, std::optional<double> dailyRate, QSet<qint64> listed);
    QCoro::Task<WriteResult<Contract>> terminate(qint64 employeeId, qint64 contractId, QDateTime endDate);
    QCoro::Task<WriteResult<PayrollRun>> generate(PayrollRunGeneration generation, QSet<qint64> listed);
    QCoro::Task<WriteResult<PayrollRun>> markPaid(qint64 employeeId, qint64 runId);

    // A write of this target waits for its retry under the same key.
    bool isPending(const QString& target) const;
    // In the user's unconfirmed writes, each named after its record; the last part says what it
    // writes ("advance", "contract", "terminate", "run", "pay").
    static QString advanceTarget(qint64 employeeId)
    {
        return QStringLiteral("payroll/employees/%1/advance").arg(employeeId);
    }
    static QString contractTarget(qint64 employeeId)
    {
        return QStringLiteral("payroll/employees/%1/contract").arg(employeeId);
    }
    static QString terminationTarget(qint64 contractId)
    {
        return QStringLiteral("payroll/contracts/%1/terminate").arg(contractId);
    }
    static QString runTarget(qint64 employeeId)
    {
        return QStringLiteral("payroll/employees/%1/run").arg(employeeId);
    }
    static QString paymentTarget(qint64 runId) { return QStringLiteral("payroll/runs/%1/pay").arg(runId); }
    // What the target's write left unconfirmed sent, under its request's keys ("amount",
    // "reason"; "contractType", "startDate", "baseSalary", "dailyRate"), for a dialog opened anew.
    std::optional<QJsonObject> unconfirmed(const QString& target) const;

    // What the sheet read again of its employee; a list not read is none.
    struct Lists {
        qint64 employeeId = 0;
        std::optional<QList<AdvancePayment>> advances {};
        std::optional<QList<Contract>> contracts {};
        std::optional<QList<PayrollRun>> runs {};
    };
    // The writes left unconfirmed whose record these lists show done, as the read-back would have
    // found it: their outcome is known, their intents end. Their targets, for the sheet to say so
    // rather than "n'est pas confirmé" beside the record it shows.
    QStringList settleShown(const Lists& lists);

private:
    static QString targetsPrefix() { return QStringLiteral("payroll/"); }
    // Kept with the target's intent while its outcome is unknown.
    struct Sent {
        QSet<qint64> listed; // before the first attempt
        QJsonObject sent; // by the first attempt
        std::function<bool(const Lists&)> shown; // the record done, among lists read again
    };
    struct Pending {
        WriteIntent intent;
        Sent first;
    };
    // The target's pending intent and what was listed before it, else a new one for `sent`.
    Pending take(const QString& target, QSet<qint64> listed, QJsonObject sent = {});
    // The pending write of the target, with how lists read again show it done.
    void settle(const QString& target, Pending pending, std::function<bool(const Lists&)> shown);
    void settle(const QString& target, const Pending& pending);

    std::shared_ptr<EmployeeRepository> m_employees;
    std::shared_ptr<ContractRepository> m_contracts;
    std::shared_ptr<PayrollRunRepository> m_runs;
    UnconfirmedWrites m_writes;
};

// One for the signed-in user's session: a retry from a sheet opened again finds its key.
extern const Provider<std::shared_ptr<EmployeeSheetWrites>> employeeSheetWritesProvider;

} // namespace zantiro
