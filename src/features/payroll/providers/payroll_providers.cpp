/*
 * Wires the payroll's data layer: three datasources built on the shared HTTP client, and over each
 * a repository handed out by its interface. A repository provider watches its datasource provider,
 * which watches the client, so reading a repository builds the chain below it. The sites reader
 * stands apart, with a default that finds no sites.
 */
#include "features/payroll/public/payroll_providers.h"
#include "features/payroll/public/payroll_sites.h"

#include "core/network/dio_client_provider.h"
#include "core/platform/platform_providers.h"
#include "features/payroll/data/repositories/payroll_repositories_impl.h"

namespace zantiro {

const Provider<std::shared_ptr<EmployeeRemoteDatasource>> employeeRemoteDatasourceProvider(
    [](Ref& ref) { return std::make_shared<EmployeeRemoteDatasource>(*ref.watch(dioClientProvider)); });

const Provider<std::shared_ptr<ContractRemoteDatasource>> contractRemoteDatasourceProvider([](Ref& ref) {
    return std::make_shared<ContractRemoteDatasource>(
        *ref.watch(dioClientProvider), *ref.watch(clockProvider));
});

const Provider<std::shared_ptr<PayrollRunRemoteDatasource>> payrollRunRemoteDatasourceProvider([](Ref& ref) {
    return std::make_shared<PayrollRunRemoteDatasource>(
        *ref.watch(dioClientProvider), *ref.watch(clockProvider));
});

// The explicit return type turns the pointer to the implementation into the pointer to the
// interface that the provider holds.
const Provider<std::shared_ptr<EmployeeRepository>> employeeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<EmployeeRepository> {
        return std::make_shared<EmployeeRepositoryImpl>(ref.watch(employeeRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<ContractRepository> {
        return std::make_shared<ContractRepositoryImpl>(ref.watch(contractRemoteDatasourceProvider));
    });

const Provider<std::shared_ptr<PayrollRunRepository>> payrollRunRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<PayrollRunRepository> {
        return std::make_shared<PayrollRunRepositoryImpl>(ref.watch(payrollRunRemoteDatasourceProvider));
    });

namespace {

// Finishes at once with an empty list. A default-constructed PayrollSitesReader would instead
// throw std::bad_function_call when called.
QCoro::Task<QList<PayrollSite>> noSites() { co_return QList<PayrollSite> {}; }

} // namespace

// The provider holds the function, not its result, so every call of the reader starts a new task.
const Provider<PayrollSitesReader> payrollSitesReaderProvider(
    [](Ref&) { return PayrollSitesReader(noSites); });

} // namespace zantiro
