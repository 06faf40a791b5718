/*
 * Keeps the employee list in step with the writes made through it: each write goes to the
 * repository first, and the current page is loaded again afterwards. Coroutines that reload copy
 * the repository pointer and take a QPointer to the controller before they suspend, because the
 * controller may be destroyed before the answer arrives. After that point a member is touched only
 * while the QPointer still holds. An exception from a create or an update leaves the coroutine
 * before its reload, and findAsSent is then the way to learn what the server kept.
 */
#include "features/payroll/presentation/controllers/employee_controller.h"

#include "core/network/delete_once.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

#include <utility>

namespace zantiro {

namespace {

// The employees the list holds, as many as the other pages read.
constexpr int kAllEmployees = 200;

QCoro::Task<bool> isGone(std::shared_ptr<EmployeeRepository> repository, qint64 id)
{
    QCoro::Task<PaginatedResponse<Employee>> reading = repository->search(0, kAllEmployees);
    const PaginatedResponse<Employee> listed = co_await reading;
    // An empty list answers true, and a row without an id never equals the one asked for.
    co_return std::ranges::none_of(listed.content, [id](const Employee& e) { return e.id == id; });
}

} // namespace

EmployeeController::EmployeeController(
    std::shared_ptr<EmployeeRepository> repository, UnconfirmedWrites writes)
    : m_repository(std::move(repository))
    , m_writes(std::move(writes))
{
}

QCoro::Task<EmployeeController::Page> EmployeeController::fetchPage(int page, int size)
{
    return m_repository->search(page, size);
}

QCoro::Task<Employee> EmployeeController::create(Employee employee, IdempotencyKey key)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Employee> pending = repository->create(std::move(employee), std::move(key));
    Employee created = co_await pending;
    // Empty once the controller is destroyed: the reload is skipped, but the caller still gets the
    // created employee, which is a local.
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return created;
}

QCoro::Task<Employee> EmployeeController::update(qint64 id, Employee employee, IdempotencyKey key)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Employee> pending = repository->update(id, std::move(employee), std::move(key));
    Employee updated = co_await pending;
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return updated;
}

namespace {

bool sameFigure(const std::optional<double>& a, const std::optional<double>& b)
{
    // Two missing figures match, a missing and a present one do not. The margin is half of the
    // third decimal: 1200.5 and 1200.5004 are the same, 1200.500 and 1200.501 are not.
    return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 0.0005);
}

// What the form sends, as the server gives it back.
bool holdsAsSent(const Employee& listed, const Employee& sent)
{
    // The id only narrows the search: the row that has it must still match on the fields below, so
    // an update that never took effect is not reported as held.
    if (sent.id && listed.id != sent.id)
        return false;
    return listed.firstName == sent.firstName && listed.lastName == sent.lastName
        && listed.phoneNumber == sent.phoneNumber && listed.position == sent.position
        && listed.department == sent.department && listed.employeeType == sent.employeeType
        && sameFigure(listed.salary, sent.salary) && sameFigure(listed.dailyRate, sent.dailyRate)
        && listed.active == sent.active;
}

} // namespace

QCoro::Task<bool> EmployeeController::holds(Employee employee)
{
    QCoro::Task<std::optional<qint64>> reading = findAsSent(std::move(employee));
    co_return (co_await reading).has_value();
}

QCoro::Task<std::optional<qint64>> EmployeeController::findAsSent(Employee employee)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Page> reading = repository->search(0, kAllEmployees);
    const Page listed = co_await reading;
    // The lambda may refer to employee because it is a by-value parameter, kept in the coroutine's
    // frame across the await.
    const auto held
        = std::ranges::find_if(listed.content, [&](const Employee& e) { return holdsAsSent(e, employee); });
    if (held == listed.content.cend())
        co_return std::nullopt;
    const qint64 id = held->id.value_or(0);
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return id;
}

QCoro::Task<WriteResult<void>> EmployeeController::deleteItem(qint64 id)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    UnconfirmedWrites writes = m_writes;
    // Employee 42 gives "payroll/employees/42/delete", so a second attempt on the same employee
    // finds the intent of the first.
    const QString target = QStringLiteral("payroll/employees/%1/delete").arg(id);
    const WriteIntent intent = writes.take(target);
    QCoro::Task<WriteResult<void>> removing = deleteOnce(
        intent, [repository, id](IdempotencyKey key) { return repository->remove(id, key); },
        [repository, id]() { return isGone(repository, id); }, ReadAfterDone::whenRetried);
    const WriteResult<void> result = co_await removing;
    // A pending intent stays stored, for the next attempt to take up under the same key; a settled
    // one is dropped.
    if (!intent.isPending())
        writes.forget(target);
    // Already done on a first attempt means that this call removed nothing, so it counts as
    // refused. On a retry it means the earlier attempt worked, and the list is reloaded.
    const bool refused = result.status == WriteStatus::refused
        || (result.status == WriteStatus::alreadyDone && !result.retried);
    if (self && !refused) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return result;
}

const StateNotifierProvider<EmployeeController> employeeControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<EmployeeController>(
        ref.watch(employeeRepositoryProvider), ref.watch(unconfirmedWritesProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

const StateProvider<int> employeeReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

} // namespace zantiro
