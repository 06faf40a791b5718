#pragma once

#include "common/paging/generic_controller.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/network/write_once.h"
#include "core/state/providers.h"
#include "features/payroll/public/employee.h"

#include <memory>
#include <optional>

namespace zantiro {

class EmployeeRepository;

// The employee list's holder: its own page of employees, and the writes that reload it. A failed
// create or update reaches the caller and reloads nothing; its read-back (holds) reloads the list
// when the server holds the employee as sent.
class EmployeeController final : public GenericController<Employee> {
public:
    EmployeeController(std::shared_ptr<EmployeeRepository> repository, UnconfirmedWrites writes);

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Employee> create(Employee employee, IdempotencyKey key);
    QCoro::Task<Employee> update(qint64 id, Employee employee, IdempotencyKey key);
    // After a lost answer: whether the server holds the employee as sent (by its id once it has
    // one, else by what was typed).
    QCoro::Task<bool> holds(Employee employee);
    // The same, giving the id of the employee found; none when the server holds none.
    QCoro::Task<std::optional<qint64>> findAsSent(Employee employee);
    // Once: after a lost answer the list says whether the employee is gone; asked again while
    // unknown it goes under the same key, and its 404 then is the first attempt's doing. Unless
    // refused, the list is read again.
    QCoro::Task<WriteResult<void>> deleteItem(qint64 id);

private:
    std::shared_ptr<EmployeeRepository> m_repository;
    UnconfirmedWrites m_writes; // the user's: a delete left unknown waits there
};

// Created on first read with one load of its first page; ends with the signed-in user's session.
extern const StateNotifierProvider<EmployeeController> employeeControllerProvider;
// The employee list's reload key: a change reloads the list's first page.
extern const StateProvider<int> employeeReloadTriggerProvider;

} // namespace zantiro
