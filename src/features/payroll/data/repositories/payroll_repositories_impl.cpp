/*
 * Forwards the repository calls for employees, contracts and payroll runs to their remote
 * datasources. No method here is a coroutine: each calls its datasource and returns that task
 * unchanged, so results and failures reach the awaiting caller as the datasource produced them.
 * Nothing is cached, checked or retried at this level. The datasources must not be null, as the
 * calls go straight through the pointers.
 */
#include "features/payroll/data/repositories/payroll_repositories_impl.h"

#include <utility>

namespace zantiro {

// Taken by value and moved, so handing over a temporary pointer costs no extra reference count.
EmployeeRepositoryImpl::EmployeeRepositoryImpl(std::shared_ptr<EmployeeRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}

QCoro::Task<PaginatedResponse<Employee>> EmployeeRepositoryImpl::search(int page, int size)
{
    return m_datasource->search(page, size);
}
QCoro::Task<Employee> EmployeeRepositoryImpl::create(Employee employee, IdempotencyKey key)
{
    // The parameters are this call's own copies, so moving them on leaves the caller's employee
    // and key untouched.
    return m_datasource->create(std::move(employee), std::move(key));
}
QCoro::Task<Employee> EmployeeRepositoryImpl::update(qint64 id, Employee employee, IdempotencyKey key)
{
    return m_datasource->update(id, std::move(employee), std::move(key));
}
QCoro::Task<> EmployeeRepositoryImpl::remove(qint64 id, IdempotencyKey key)
{
    return m_datasource->remove(id, std::move(key));
}
QCoro::Task<QList<AdvancePayment>> EmployeeRepositoryImpl::findAdvancesByEmployee(qint64 employeeId)
{
    return m_datasource->findAdvancesByEmployee(employeeId);
}
QCoro::Task<AdvancePayment> EmployeeRepositoryImpl::createAdvance(
    qint64 employeeId, double amount, std::optional<QString> reason, IdempotencyKey key)
{
    // The reason may hold a long text and is moved; the id and the amount are plain numbers, for
    // which a move would gain nothing.
    return m_datasource->createAdvance(employeeId, amount, std::move(reason), std::move(key));
}

ContractRepositoryImpl::ContractRepositoryImpl(std::shared_ptr<ContractRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}
QCoro::Task<QList<Contract>> ContractRepositoryImpl::findByEmployee(qint64 employeeId)
{
    return m_datasource->findByEmployee(employeeId);
}
QCoro::Task<Contract> ContractRepositoryImpl::create(qint64 employeeId, QString contractType,
    QDateTime startDate, double baseSalary, std::optional<double> dailyRate, IdempotencyKey key)
{
    // Argument order matters: the salary and the daily rate are both numbers, and a plain double
    // converts to the optional, so swapping them would still compile.
    return m_datasource->create(
        employeeId, std::move(contractType), std::move(startDate), baseSalary, dailyRate, std::move(key));
}
QCoro::Task<Contract> ContractRepositoryImpl::terminate(
    qint64 contractId, QDateTime endDate, IdempotencyKey key)
{
    // The contract as returned by the datasource is passed on; no local copy exists here that
    // would need its status or end date changed.
    return m_datasource->terminate(contractId, std::move(endDate), std::move(key));
}

PayrollRunRepositoryImpl::PayrollRunRepositoryImpl(std::shared_ptr<PayrollRunRemoteDatasource> datasource)
    : m_datasource(std::move(datasource))
{
}
QCoro::Task<QList<PayrollRun>> PayrollRunRepositoryImpl::findAll() { return m_datasource->findAll(); }
// Kept apart from findAll so that a table can ask for light rows instead of whole runs with their
// lines.
QCoro::Task<QList<PayrollRunRow>> PayrollRunRepositoryImpl::findAllRows()
{
    return m_datasource->findAllRows();
}
QCoro::Task<QList<PayrollRun>> PayrollRunRepositoryImpl::findByEmployee(qint64 employeeId)
{
    return m_datasource->findByEmployee(employeeId);
}
QCoro::Task<PayrollRun> PayrollRunRepositoryImpl::generate(
    PayrollRunGeneration generation, IdempotencyKey key)
{
    // The generation carries two lists and several texts, hence the move instead of a copy.
    return m_datasource->generate(std::move(generation), std::move(key));
}
QCoro::Task<PayrollRun> PayrollRunRepositoryImpl::markPaid(qint64 runId, IdempotencyKey key)
{
    return m_datasource->markPaid(runId, std::move(key));
}
QCoro::Task<QByteArray> PayrollRunRepositoryImpl::fetchPayslipPdfBytes(qint64 runId)
{
    return m_datasource->fetchPayslipPdfBytes(runId);
}
QCoro::Task<PayrollRunSummary> PayrollRunRepositoryImpl::summary() { return m_datasource->summary(); }

} // namespace zantiro
