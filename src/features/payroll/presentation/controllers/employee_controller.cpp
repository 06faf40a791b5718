#include "features/payroll/presentation/controllers/employee_controller.h"

#include "features/payroll/public/employee_repository.h"
#include "features/payroll/public/payroll_providers.h"

#include <QPointer>

#include <utility>

namespace zantiro {

EmployeeController::EmployeeController(std::shared_ptr<EmployeeRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<EmployeeController::Page> EmployeeController::fetchPage(int page, int size)
{
    return m_repository->search(page, size);
}

QCoro::Task<Employee> EmployeeController::create(Employee employee)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Employee> pending = repository->create(std::move(employee));
    Employee created = co_await pending;
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return created;
}

QCoro::Task<Employee> EmployeeController::update(qint64 id, Employee employee)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<Employee> pending = repository->update(id, std::move(employee));
    Employee updated = co_await pending;
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
    co_return updated;
}

QCoro::Task<> EmployeeController::deleteItem(qint64 id)
{
    std::shared_ptr<EmployeeRepository> repository = m_repository;
    QPointer<StateNotifierBase> self = this;
    QCoro::Task<> pending = repository->remove(id);
    co_await pending;
    if (self) {
        QCoro::Task<> reload = loadPage();
        co_await reload;
    }
}

const StateNotifierProvider<EmployeeController> employeeControllerProvider(userScoped, [](Ref& ref) {
    auto controller = std::make_unique<EmployeeController>(ref.watch(employeeRepositoryProvider));
    controller->loadPage(); // runs on by itself; the controller drops the answer if it is gone
    return controller;
});

const StateProvider<int> employeeReloadTriggerProvider(userScoped, [](Ref&) { return 0; });

} // namespace zantiro
