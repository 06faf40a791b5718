/*
 * Adds three pages to the application shell, each under a route name with its title, the
 * permission it asks for and a factory. A factory builds its page from the shared provider
 * container when it is called, so no page widget exists at registration.
 */
#include "features/company/presentation/public/company_feature.h"

#include "core/navigation/feature_context.h"
#include "features/company/presentation/company_fiscal_settings_page.h"
#include "features/company/presentation/company_settings_page.h"
#include "features/company/users/presentation/utilisateur_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerCompanyFeature(FeatureContext& context)
{
    // The three factories capture this reference, not the context, so the container has to outlive
    // every call made to them.
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("companySettings"),
        { .title = QStringLiteral("Paramètres société"),
            .permission = QStringLiteral("COMPANY_SETTINGS_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<CompanySettingsPage>(container); });
    context.addShellPage(QStringLiteral("companyFiscalSettings"),
        { .title = QStringLiteral("Paramètres fiscaux"),
            .permission = QStringLiteral("COMPANY_SETTINGS_VIEW") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<CompanyFiscalSettingsPage>(container); });
    context.addShellPage(QStringLiteral("users"),
        { .title = QStringLiteral("Utilisateurs"), .permission = QStringLiteral("USER_VIEW") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<UtilisateurPage>(container); });
}

} // namespace zantiro
