/*
 * Awaits one search for page 0 with 200 entries and reduces the employees it returns to their full
 * names, so a failed search reaches whoever awaits the task.
 */
#include "features/real_estate/presentation/widgets/employee_names.h"

#include "core/state/provider_container.h"
#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"

#include <memory>

namespace zantiro {

QCoro::Task<QStringList> employeeNames(ProviderContainer& container)
{
    // Held in the coroutine's frame while the search is suspended.
    const std::shared_ptr<EmployeeRepository> repository = container.read(employeeRepositoryProvider);
    const PaginatedResponse<Employee> page = co_await repository->search(0, 200);
    QStringList names;
    for (const Employee& employee : page.content)
        names.append(employee.fullName());
    co_return names;
}

} // namespace zantiro
