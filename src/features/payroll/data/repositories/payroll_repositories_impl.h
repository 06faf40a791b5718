/*
 * Declares the concrete repositories that stand between the domain interfaces and the remote
 * datasources. Callers work with the abstract classes, while whoever creates these objects
 * supplies the datasource. Each class holds nothing but that shared pointer, so two repositories
 * given the same datasource behave alike. Calls that write take an IdempotencyKey by value and
 * pass it on; calls that read take none.
 */
#pragma once

#include "features/payroll/data/datasources/contract_remote_datasource.h"
#include "features/payroll/data/datasources/employee_remote_datasource.h"
#include "features/payroll/data/datasources/payroll_run_remote_datasource.h"
#include "features/payroll/domain/repositories/contract_repository.h"
#include "features/payroll/domain/repositories/payroll_run_repository.h"
#include "features/payroll/public/employee_repository.h"

#include <memory>

namespace zantiro {

// Each implementation hands every call to its datasource as it is.
class EmployeeRepositoryImpl final : public EmployeeRepository {
public:
    // The datasource must be non-null; explicit keeps a bare datasource pointer from turning into
    // a repository unnoticed.
    explicit EmployeeRepositoryImpl(std::shared_ptr<EmployeeRemoteDatasource> datasource);
    QCoro::Task<PaginatedResponse<Employee>> search(int page, int size) override;
    QCoro::Task<Employee> create(Employee employee, IdempotencyKey key) override;
    // The id parameter and the employee's own optional id are separate and are not compared here,
    // so the caller has to keep them in agreement.
    QCoro::Task<Employee> update(qint64 id, Employee employee, IdempotencyKey key) override;
    QCoro::Task<> remove(qint64 id, IdempotencyKey key) override;
    QCoro::Task<QList<AdvancePayment>> findAdvancesByEmployee(qint64 employeeId) override;
    QCoro::Task<AdvancePayment> createAdvance(
        qint64 employeeId, double amount, std::optional<QString> reason, IdempotencyKey key) override;

private:
    // Shared ownership: the datasource lives at least as long as this repository and may serve
    // others.
    std::shared_ptr<EmployeeRemoteDatasource> m_datasource;
};

class ContractRepositoryImpl final : public ContractRepository {
public:
    explicit ContractRepositoryImpl(std::shared_ptr<ContractRemoteDatasource> datasource);
    QCoro::Task<QList<Contract>> findByEmployee(qint64 employeeId) override;
    QCoro::Task<Contract> create(qint64 employeeId, QString contractType, QDateTime startDate,
        double baseSalary, std::optional<double> dailyRate, IdempotencyKey key) override;
    // The contract is addressed by its own id, not by the employee's as in the two methods above.
    QCoro::Task<Contract> terminate(qint64 contractId, QDateTime endDate, IdempotencyKey key) override;

private:
    std::shared_ptr<ContractRemoteDatasource> m_datasource;
};

// The one repository here with two list forms: whole runs from findAll and findByEmployee, and
// reduced rows from findAllRows.
class PayrollRunRepositoryImpl final : public PayrollRunRepository {
public:
    explicit PayrollRunRepositoryImpl(std::shared_ptr<PayrollRunRemoteDatasource> datasource);
    QCoro::Task<QList<PayrollRun>> findAll() override;
    QCoro::Task<QList<PayrollRunRow>> findAllRows() override;
    QCoro::Task<QList<PayrollRun>> findByEmployee(qint64 employeeId) override;
    // Takes the data layer's PayrollRunGeneration, which the domain interface only
    // forward-declares; its full definition is needed wherever this is called.
    QCoro::Task<PayrollRun> generate(PayrollRunGeneration generation, IdempotencyKey key) override;
    QCoro::Task<PayrollRun> markPaid(qint64 runId, IdempotencyKey key) override;
    QCoro::Task<QByteArray> fetchPayslipPdfBytes(qint64 runId) override;
    QCoro::Task<PayrollRunSummary> summary() override;

private:
    // Set once by the constructor; no method replaces it.
    std::shared_ptr<PayrollRunRemoteDatasource> m_datasource;
};

} // namespace zantiro
