#pragma once

#include "core/network/write_once.h"
#include "core/state/providers.h"
#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/domain/entities/contract.h"
#include "features/payroll/domain/entities/payroll_run.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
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
        std::shared_ptr<ContractRepository> contracts, std::shared_ptr<PayrollRunRepository> runs);

    QCoro::Task<WriteResult<AdvancePayment>> addAdvance(
        qint64 employeeId, double amount, std::optional<QString> reason, QSet<qint64> listed);
    QCoro::Task<WriteResult<Contract>> addContract(qint64 employeeId, QString contractType,
        QDateTime startDate, double baseSalary, std::optional<double> dailyRate, QSet<qint64> listed);
    QCoro::Task<WriteResult<Contract>> terminate(qint64 employeeId, qint64 contractId, QDateTime endDate);
    QCoro::Task<WriteResult<PayrollRun>> generate(PayrollRunGeneration generation, QSet<qint64> listed);
    QCoro::Task<WriteResult<PayrollRun>> markPaid(qint64 employeeId, qint64 runId);

    // A write of this target waits for its retry under the same key.
    bool isPending(const QString& target) const;
    static QString advanceTarget(qint64 employeeId) { return QStringLiteral("advance:%1").arg(employeeId); }
    static QString contractTarget(qint64 employeeId) { return QStringLiteral("contract:%1").arg(employeeId); }
    // What the target's write left unconfirmed sent, under its request's keys ("amount",
    // "reason"; "contractType", "startDate", "baseSalary", "dailyRate"), for a dialog opened anew.
    std::optional<QJsonObject> unconfirmed(const QString& target) const;

    // What the sheet read again of its employee; a list not read is none.
    struct Lists {
        qint64 employeeId = 0;
        std::optional<QList<AdvancePayment>> advances;
        std::optional<QList<Contract>> contracts;
        std::optional<QList<PayrollRun>> runs;
    };
    // The writes left unconfirmed whose record these lists show done, as the read-back would have
    // found it: their outcome is known, their intents end. Their targets, for the sheet to say so
    // rather than "n'est pas confirmé" beside the record it shows.
    QStringList settleShown(const Lists& lists);

private:
    struct Pending {
        WriteIntent intent;
        QSet<qint64> listed; // before the first attempt
        QJsonObject sent; // by the first attempt
        std::function<bool(const Lists&)> shown; // the record done, among lists read again
    };
    // The target's pending intent and what was listed before it, else a new one for `sent`.
    Pending take(const QString& target, QSet<qint64> listed, QJsonObject sent = {}) const;
    // The pending write of the target, with how lists read again show it done.
    void settle(const QString& target, Pending pending, std::function<bool(const Lists&)> shown);
    void settle(const QString& target, const Pending& pending);

    std::shared_ptr<EmployeeRepository> m_employees;
    std::shared_ptr<ContractRepository> m_contracts;
    std::shared_ptr<PayrollRunRepository> m_runs;
    QHash<QString, Pending> m_pending;
};

// One for the signed-in user's session: a retry from a sheet opened again finds its key.
extern const Provider<std::shared_ptr<EmployeeSheetWrites>> employeeSheetWritesProvider;

} // namespace zantiro
