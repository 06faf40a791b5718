#pragma once

#include "core/state/providers.h"

#include <memory>

namespace zantiro {

class ContractRemoteDatasource;
class ContractRepository;
class EmployeeRemoteDatasource;
class EmployeeRepository;
class PayrollRunRemoteDatasource;
class PayrollRunRepository;

// Plain, created on first read, kept while the application runs; they hold no user data.
extern const Provider<std::shared_ptr<EmployeeRemoteDatasource>> employeeRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<ContractRemoteDatasource>> contractRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<PayrollRunRemoteDatasource>> payrollRunRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<EmployeeRepository>> employeeRepositoryProvider;
extern const Provider<std::shared_ptr<ContractRepository>> contractRepositoryProvider;
extern const Provider<std::shared_ptr<PayrollRunRepository>> payrollRunRepositoryProvider;

} // namespace zantiro
