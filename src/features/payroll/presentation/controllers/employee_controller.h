#pragma once

#include "common/paging/generic_controller.h"
#include "core/state/providers.h"
#include "features/payroll/public/employee.h"

#include <memory>

namespace zantiro {

class EmployeeRepository;

// The employee list's holder: its own page of employees, and the writes that reload it. A failed
// write reaches the caller and reloads nothing.
class EmployeeController final : public GenericController<Employee> {
public:
    explicit EmployeeController(std::shared_ptr<EmployeeRepository> repository);

    QCoro::Task<Page> fetchPage(int page, int size) override;
    QCoro::Task<Employee> create(Employee employee);
    QCoro::Task<Employee> update(qint64 id, Employee employee);
    QCoro::Task<> deleteItem(qint64 id);

private:
    std::shared_ptr<EmployeeRepository> m_repository;
};

// Created on first read with one load of its first page; ends with the signed-in user's session.
extern const StateNotifierProvider<EmployeeController> employeeControllerProvider;
// The employee list's reload key: a change reloads the list's first page.
extern const StateProvider<int> employeeReloadTriggerProvider;

} // namespace zantiro
