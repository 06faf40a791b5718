/*
 * Declares the HTTP calls for employees and their advances, each giving a task to be awaited.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/payroll/domain/entities/advance_payment.h"
#include "features/payroll/public/employee.h"

#include <QCoroTask>
#include <QList>

#include <optional>

namespace zantiro {

class DioClient;

class EmployeeRemoteDatasource {
public:
    explicit EmployeeRemoteDatasource(DioClient& client);

    QCoro::Task<PaginatedResponse<Employee>> search(int page, int size);
    // Writes take the key from the caller rather than make one, so that a retry can pass the same
    // key again.
    QCoro::Task<Employee> create(Employee employee, IdempotencyKey key);
    QCoro::Task<Employee> update(qint64 id, Employee employee, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    QCoro::Task<QList<AdvancePayment>> findAdvancesByEmployee(qint64 employeeId);
    QCoro::Task<AdvancePayment> createAdvance(
        qint64 employeeId, double amount, std::optional<QString> reason, IdempotencyKey key);

private:
    // Not owned: the client must outlive this object and its running tasks.
    DioClient& m_client;
};

} // namespace zantiro
