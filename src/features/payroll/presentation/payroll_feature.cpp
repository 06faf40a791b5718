#include "features/payroll/presentation/public/payroll_feature.h"

#include "common/widgets/plain_title_page.h"
#include "core/navigation/feature_context.h"
#include "features/payroll/presentation/pages/employee_page.h"

namespace zantiro {

void registerPayrollFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("employees"),
        [&container](const ShellPageCallbacks&) { return std::make_unique<EmployeePage>(container); });
    // The employee's sheet (advances, contracts, runs) comes next; its title until then.
    context.addRoute(QString::fromLatin1(EmployeePage::kDetailRoute), [](const QVariantMap& arguments) {
        const QString name = arguments.value(QStringLiteral("name")).toString();
        return std::make_unique<PlainTitlePage>(name.isEmpty() ? QStringLiteral("Employé") : name, true);
    });
}

} // namespace zantiro
