/*
 * The asynchronous interface to the employees and their salary advances; each operation returns a
 * task to await. Those that change something take an IdempotencyKey, which lets a repeated request
 * be recognised as the same change.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/payroll/public/employee.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zantiro {

// Only declared here: code that uses the advances it awaits must include the full definition.
struct AdvancePayment;

// The employees on the server. search(0, 200) is also the employee source of other pages.
class EmployeeRepository {
public:
    virtual ~EmployeeRepository() = default;
    virtual QCoro::Task<PaginatedResponse<Employee>> search(int page, int size) = 0;
    virtual QCoro::Task<Employee> create(Employee employee, IdempotencyKey key) = 0;
    virtual QCoro::Task<Employee> update(qint64 id, Employee employee, IdempotencyKey key) = 0;
    virtual QCoro::Task<> remove(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<QList<AdvancePayment>> findAdvancesByEmployee(qint64 employeeId) = 0;
    virtual QCoro::Task<AdvancePayment> createAdvance(
        qint64 employeeId, double amount, std::optional<QString> reason, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
