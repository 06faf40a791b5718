/*
 * Registers the employee list as a shell page and the employee sheet as a route. Both factories
 * build their page on demand and capture the provider container by reference, so the container
 * must outlive them.
 */
#include "features/payroll/presentation/public/payroll_feature.h"

#include "core/navigation/feature_context.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/presentation/pages/employee_detail_page.h"
#include "features/payroll/presentation/pages/employee_page.h"

#include <QJsonObject>

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerPayrollFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("employees"),
        { .title = QStringLiteral("Personnel"), .permission = QStringLiteral("EMPLOYEE_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<EmployeePage>(container); });
    // The sheet shows the employee as the list had it ("employee": its JSON form).
    context.addRoute(
        QString::fromLatin1(EmployeePage::kDetailRoute),
        [&container](const QVariantMap& arguments) {
            // A missing "employee" argument does not stop the route: the conversion then gives an
            // empty JSON object, and fromJson has to deal with that.
            const Employee employee
                = EmployeeModel::fromJson(arguments.value(QStringLiteral("employee")).toJsonObject());
            return std::make_unique<EmployeeDetailPage>(container, employee);
        },
        RouteAccess::pages({ QStringLiteral("employees") }));
}

} // namespace zantiro
