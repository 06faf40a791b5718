#pragma once

#include "common/widgets/generic_list/controller_list_stack.h"
#include "common/widgets/generic_list/generic_list_page.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/payroll/public/employee.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace zantiro {

class AppErrorState;
class EmployeeController;
class ProviderContainer;

// Staff and payroll's entry page: the employees, filtered by type, with their form for users
// allowed to manage them and the payroll dashboard for those allowed to see payroll.
class EmployeePage : public QWidget {
    Q_OBJECT

public:
    // The route of an employee's sheet (advances, contracts, runs), "employee" its argument.
    static constexpr const char* kDetailRoute = "employeeDetail";

    explicit EmployeePage(ProviderContainer& container, QWidget* parent = nullptr);
    ~EmployeePage() override;

    // Null while the controller's page is loading or failed.
    GenericListPage<Employee>* list() const { return m_list; }
    AppErrorState* errorView() const { return m_stack->errorView(); }
    std::optional<QString> typeFilter() const { return m_type; }
    bool canManage() const { return m_user.hasPermission(QStringLiteral("EMPLOYEE_MANAGE")); }
    bool canViewPayroll() const { return m_user.hasPermission(QStringLiteral("PAYROLL_VIEW")); }

    void setTypeFilter(std::optional<QString> type);
    void openForm(const std::optional<Employee>& employee);
    void openDetail(const Employee& employee);
    void openDashboard();
    // Asks, then deletes; a refusal is said and leaves the list as it is.
    void askDelete(const Employee& employee);

private:
    void showControllerState();
    void buildList();
    void rebuildParams();
    GenericListPage<Employee>::Params params();
    QWidget* rowActions(QWidget* parent, const Employee& employee);
    QWidget* typeFilterBar();
    QList<QWidget*> typeChips();

    ProviderContainer& m_container;
    QPointer<EmployeeController> m_controller;
    CurrentUser m_user;
    std::optional<QString> m_type;
    int m_localReload = 0;
    ControllerListStack* m_stack = nullptr;
    GenericListPage<Employee>* m_list = nullptr;
    ProviderSubscription m_controllerSubscription;
    ProviderSubscription m_triggerSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
