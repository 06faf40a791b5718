/*
 * Runs the writes of an employee's sheet so that one whose answer was lost can be asked again and
 * recognised. They share one path: take() finds or opens the target's intent, writeOnce() sends
 * the request and is given a read of the employee's list to look for the record, then settle()
 * keeps or forgets the target. The state between attempts lives in m_writes, where a Sent holds
 * what was listed and sent at the first attempt and a predicate that recognises the record.
 * settleShown() runs those predicates over lists the sheet has read for itself, so a write can
 * also be settled without a retry.
 */
#include "features/payroll/controllers/employee_sheet_writes.h"

#include "features/payroll/domain/repositories/contract_repository.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace zantiro {

namespace {

// Money as the server keeps it, to the thousandth.
bool sameAmount(double a, double b) { return std::abs(a - b) < 0.0005; }
// Two absent amounts are equal and an absent one never equals a present one, not even zero.
// Otherwise the tolerance applies: 50 and 50.0004 are the same, 50 and 50.001 are not.
bool sameAmount(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || sameAmount(*a, *b));
}
// The time of day is ignored, and a record with no date does not match.
bool sameDay(const std::optional<QDateTime>& a, const QDateTime& b) { return a && a->date() == b.date(); }

// The newest record of the list that matches and was not listed before.
template <class T>
QCoro::Task<std::optional<T>> newestMatch(
    QCoro::Task<QList<T>> reading, std::function<bool(const T&)> matches, QSet<qint64> before)
{
    // The predicate and the ids are taken by value, so the coroutine still has them when the list
    // arrives.
    const QList<T> listed = co_await reading;
    std::optional<T> newest;
    // The highest id counts as the newest, whatever the order of the list. With 4 and 7 listed
    // before, and 4, 7, 12 and 9 all matching now, 12 is returned. A record without an id is
    // skipped, since it cannot be told from one listed before.
    for (const T& record : listed)
        if (record.id && !before.contains(*record.id) && matches(record)
            && (!newest || *record.id > *newest->id))
            newest = record;
    co_return newest;
}

// The record of that id in the list, when it holds what the write made of it.
template <class T>
std::optional<T> doneIn(const QList<T>& listed, qint64 id, const std::function<bool(const T&)>& done)
{
    // The first record with the id decides: if it is there but not done, the result is none, just
    // as when the id is absent.
    for (const T& record : listed)
        if (record.id == id)
            return done(record) ? std::optional<T>(record) : std::nullopt;
    return std::nullopt;
}

// The awaiting form of doneIn(). It owns its predicate because it is used after the suspension,
// while doneIn() finishes within the call and can borrow it.
template <class T>
QCoro::Task<std::optional<T>> recordIn(
    QCoro::Task<QList<T>> reading, qint64 id, std::function<bool(const T&)> done)
{
    const QList<T> listed = co_await reading;
    co_return doneIn(listed, id, done);
}

// Whether a list read again (none when not read) holds the record.
template <class T>
bool newIn(const std::optional<QList<T>>& listed, const std::function<bool(const T&)>& matches,
    const QSet<qint64>& before)
{
    // The same three conditions as in newestMatch(), so that a list the sheet read and a read-back
    // agree on what counts as the record. A list that was not read proves nothing and gives false.
    return listed && std::ranges::any_of(*listed, [&](const T& record) {
        return record.id && !before.contains(*record.id) && matches(record);
    });
}

} // namespace

EmployeeSheetWrites::EmployeeSheetWrites(std::shared_ptr<EmployeeRepository> employees,
    std::shared_ptr<ContractRepository> contracts, std::shared_ptr<PayrollRunRepository> runs,
    UnconfirmedWrites writes)
    : m_employees(std::move(employees))
    , m_contracts(std::move(contracts))
    , m_runs(std::move(runs))
    , m_writes(std::move(writes))
{
}

bool EmployeeSheetWrites::isPending(const QString& target) const { return m_writes.isPending(target); }

EmployeeSheetWrites::Pending EmployeeSheetWrites::take(
    const QString& target, QSet<qint64> listed, QJsonObject sent)
{
    // When an attempt is already stored, its ids and figures win and the caller's are dropped. Say
    // the first attempt saw 4 and 7, the server made 9 and the answer was lost: a sheet opened
    // again lists 4, 7 and 9. With those ids as the baseline, 9 would look old and the read-back
    // would miss it.
    const std::optional<Sent> earlier = m_writes.first<Sent>(target);
    const WriteIntent intent = m_writes.take(target);
    if (earlier)
        return Pending { intent, *earlier };
    // No predicate yet: it is added by settle() once the attempt has ended.
    return Pending { intent, Sent { std::move(listed), std::move(sent), {} } };
}

// Gives the figures of the first attempt, not of a later one. Terminations, runs and payments
// store no figures, so for them a pending write gives an empty object, which is not the same as
// none.
std::optional<QJsonObject> EmployeeSheetWrites::unconfirmed(const QString& target) const
{
    if (const std::optional<Sent> earlier = m_writes.first<Sent>(target))
        return earlier->sent;
    return std::nullopt;
}

// Must run after writeOnce() has ended, because the intent's state then decides: still pending,
// the first attempt is stored for the next take(); otherwise the target is dropped and the next
// write starts afresh.
void EmployeeSheetWrites::settle(const QString& target, const Pending& pending)
{
    if (pending.intent.isPending())
        m_writes.replace(target, pending.first);
    else
        m_writes.forget(target);
}

void EmployeeSheetWrites::settle(
    const QString& target, Pending pending, std::function<bool(const Lists&)> shown)
{
    // The first predicate is kept on a retry. A retry may carry other figures, and the record to
    // look for is the one the first request asked for.
    if (!pending.first.shown)
        pending.first.shown = std::move(shown);
    settle(target, pending);
}

// Call it with lists just read for one employee. Each predicate checks the employee and the list
// it needs, so lists holding only advances leave a pending contract as it is.
QStringList EmployeeSheetWrites::settleShown(const Lists& lists)
{
    QStringList known;
    for (const QString& target : m_writes.targetsUnder(targetsPrefix())) {
        const std::optional<Sent> earlier = m_writes.first<Sent>(target);
        // A target is passed over when no attempt is stored, when the attempt has no predicate, or
        // when the lists do not show its record.
        if (!earlier || !earlier->shown || !earlier->shown(lists))
            continue;
        // The intent is renewed while the target still leads to it, and only then is the target
        // forgotten.
        m_writes.take(target).renew();
        m_writes.forget(target);
        known.append(target);
    }
    return known;
}

QCoro::Task<WriteResult<AdvancePayment>> EmployeeSheetWrites::addAdvance(
    qint64 employeeId, double amount, std::optional<QString> reason, QSet<qint64> listed)
{
    // One target per employee, so a second advance for the same employee goes through the pending
    // one first.
    const QString target = advanceTarget(employeeId);
    const std::shared_ptr<EmployeeSheetWrites> self = shared_from_this(); // lives past a sign-out
    const Pending pending = take(target, std::move(listed),
        { { QStringLiteral("amount"), amount },
            { QStringLiteral("reason"), reason ? QJsonValue(*reason) : QJsonValue() } });
    // The lambdas below copy this pointer rather than capture the object, so the repository stays
    // alive as long as they do.
    const std::shared_ptr<EmployeeRepository> employees = m_employees;
    // The reason must be equal as well as the amount: an advance without a reason does not match
    // one that has it.
    const std::function<bool(const AdvancePayment&)> matches
        = [=](const AdvancePayment& a) { return sameAmount(a.amount, amount) && a.reason == reason; };
    QCoro::Task<WriteResult<AdvancePayment>> writing = writeOnce(
        pending.intent,
        [=](IdempotencyKey key) { return employees->createAdvance(employeeId, amount, reason, key); },
        [=, before = pending.first.listed] {
            // Compared with the ids of the first attempt, not with those the sheet shows at a
            // retry.
            return newestMatch<AdvancePayment>(
                employees->findAdvancesByEmployee(employeeId), matches, before);
        },
        ReadAfterDone::whenRetried);
    const WriteResult<AdvancePayment> result = co_await writing;
    // Stored only while the outcome is unknown. The employee is checked because the lists given to
    // settleShown() may belong to another one.
    self->settle(target, pending, [=, before = pending.first.listed](const Lists& lists) {
        return lists.employeeId == employeeId && newIn(lists.advances, matches, before);
    });
    co_return result;
}

QCoro::Task<WriteResult<Contract>> EmployeeSheetWrites::addContract(qint64 employeeId, QString contractType,
    QDateTime startDate, double baseSalary, std::optional<double> dailyRate, QSet<qint64> listed)
{
    const QString target = contractTarget(employeeId);
    const std::shared_ptr<EmployeeSheetWrites> self = shared_from_this(); // lives past a sign-out
    const Pending pending = take(target, std::move(listed),
        { { QStringLiteral("contractType"), contractType },
            { QStringLiteral("startDate"), startDate.date().toString(Qt::ISODate) },
            { QStringLiteral("baseSalary"), baseSalary },
            { QStringLiteral("dailyRate"), dailyRate ? QJsonValue(*dailyRate) : QJsonValue() } });
    const std::shared_ptr<ContractRepository> contracts = m_contracts;
    // Days are compared without their time, and salaries within the tolerance: a start on 1 March
    // at 00:00 matches one asked for on 1 March at 15:30, and 1500.0003 matches 1500. A daily rate
    // must be absent on both sides or equal on both.
    const std::function<bool(const Contract&)> matches = [=](const Contract& c) {
        return c.contractType == contractType && c.startDate.date() == startDate.date()
            && sameAmount(c.baseSalary, baseSalary) && sameAmount(c.dailyRate, dailyRate);
    };
    QCoro::Task<WriteResult<Contract>> writing = writeOnce(
        pending.intent,
        [=](IdempotencyKey key) {
            return contracts->create(employeeId, contractType, startDate, baseSalary, dailyRate, key);
        },
        [=, before = pending.first.listed] {
            return newestMatch<Contract>(contracts->findByEmployee(employeeId), matches, before);
        },
        ReadAfterDone::whenRetried);
    const WriteResult<Contract> result = co_await writing;
    self->settle(target, pending, [=, before = pending.first.listed](const Lists& lists) {
        return lists.employeeId == employeeId && newIn(lists.contracts, matches, before);
    });
    co_return result;
}

QCoro::Task<WriteResult<Contract>> EmployeeSheetWrites::terminate(
    qint64 employeeId, qint64 contractId, QDateTime endDate)
{
    // Named after the contract, not the employee, so ending one contract does not wait on another
    // of the same employee.
    const QString target = terminationTarget(contractId);
    const std::shared_ptr<EmployeeSheetWrites> self = shared_from_this(); // lives past a sign-out
    // No ids are needed: the contract exists already and is found by its own id.
    const Pending pending = take(target, {});
    const std::shared_ptr<ContractRepository> contracts = m_contracts;
    // Done means that the end date falls on the day asked for. A contract with no end, or with
    // another end day, does not count.
    const std::function<bool(const Contract&)> ended
        = [=](const Contract& c) { return sameDay(c.endDate, endDate); };
    // The request needs the contract only; employeeId serves to read the list back and to check
    // the lists given later.
    QCoro::Task<WriteResult<Contract>> writing = writeOnce(
        pending.intent, [=](IdempotencyKey key) { return contracts->terminate(contractId, endDate, key); },
        [=] { return recordIn<Contract>(contracts->findByEmployee(employeeId), contractId, ended); },
        ReadAfterDone::whenRetried);
    const WriteResult<Contract> result = co_await writing;
    self->settle(target, pending, [=](const Lists& lists) {
        return lists.employeeId == employeeId && lists.contracts
            && doneIn(*lists.contracts, contractId, ended).has_value();
    });
    co_return result;
}

QCoro::Task<WriteResult<PayrollRun>> EmployeeSheetWrites::generate(
    PayrollRunGeneration generation, QSet<qint64> listed)
{
    const QString target = runTarget(generation.employeeId);
    const std::shared_ptr<EmployeeSheetWrites> self = shared_from_this(); // lives past a sign-out
    const Pending pending = take(target, std::move(listed));
    const std::shared_ptr<PayrollRunRepository> runs = m_runs;
    // A run is recognised by its period's days, its project and its payment method. Its amounts
    // are not compared, as the request is described by these fields.
    const std::function<bool(const PayrollRun&)> matches = [=](const PayrollRun& r) {
        return r.periodStart.date() == generation.periodStart.date()
            && r.periodEnd.date() == generation.periodEnd.date() && r.projectId == generation.projectId
            && r.paymentMethod == generation.paymentMethod;
    };
    QCoro::Task<WriteResult<PayrollRun>> writing = writeOnce(
        pending.intent, [=](IdempotencyKey key) { return runs->generate(generation, key); },
        [=, before = pending.first.listed] {
            return newestMatch<PayrollRun>(runs->findByEmployee(generation.employeeId), matches, before);
        },
        ReadAfterDone::whenRetried);
    const WriteResult<PayrollRun> result = co_await writing;
    self->settle(target, pending, [=, before = pending.first.listed](const Lists& lists) {
        return lists.employeeId == generation.employeeId && newIn(lists.runs, matches, before);
    });
    co_return result;
}

QCoro::Task<WriteResult<PayrollRun>> EmployeeSheetWrites::markPaid(qint64 employeeId, qint64 runId)
{
    const QString target = paymentTarget(runId);
    const std::shared_ptr<EmployeeSheetWrites> self = shared_from_this(); // lives past a sign-out
    const Pending pending = take(target, {});
    const std::shared_ptr<PayrollRunRepository> runs = m_runs;
    // Here the record's own state is the proof, so any list showing this run as paid settles the
    // write.
    const std::function<bool(const PayrollRun&)> paid = [](const PayrollRun& r) { return r.isPaid(); };
    QCoro::Task<WriteResult<PayrollRun>> writing = writeOnce(
        pending.intent, [=](IdempotencyKey key) { return runs->markPaid(runId, key); },
        [=] { return recordIn<PayrollRun>(runs->findByEmployee(employeeId), runId, paid); },
        ReadAfterDone::whenRetried);
    const WriteResult<PayrollRun> result = co_await writing;
    self->settle(target, pending, [=](const Lists& lists) {
        return lists.employeeId == employeeId && lists.runs && doneIn(*lists.runs, runId, paid).has_value();
    });
    co_return result;
}

const Provider<std::shared_ptr<EmployeeSheetWrites>> employeeSheetWritesProvider(userScoped, [](Ref& ref) {
    // The object must be owned by a shared_ptr, since each write calls shared_from_this() before
    // its request.
    return std::make_shared<EmployeeSheetWrites>(ref.read(employeeRepositoryProvider),
        ref.read(contractRepositoryProvider), ref.read(payrollRunRepositoryProvider),
        ref.watch(unconfirmedWritesProvider));
});

} // namespace zantiro
