/*
 * Adds two pages to the shell, each under its own key with a title and a factory that makes a new
 * page on each call; the factories hold the container by reference, so it must outlive them.
 */
#include "features/debts/presentation/public/debts_feature.h"

#include "core/navigation/feature_context.h"
#include "features/debts/presentation/pages/debt_by_client_page.h"
#include "features/debts/presentation/pages/debt_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerDebtsFeature(FeatureContext& context)
{
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("debts"), { .title = QStringLiteral("Créances") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<DebtPage>(container); });
    context.addShellPage(QStringLiteral("debtsByClient"), { .title = QStringLiteral("Créances par client") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<DebtByClientPage>(container, false); });
}

} // namespace zantiro
