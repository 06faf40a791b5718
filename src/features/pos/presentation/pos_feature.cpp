/*
 * Registers what the till adds to the application: a boot step, three shell pages and a hook that
 * guards logout. No page is built here: the context is handed callables that build the pages and
 * the guard when invoked. The page factories hold the container by reference, so it must outlive
 * them, while the boot step and the hook receive a container as an argument.
 */
#include "features/pos/presentation/public/pos_feature.h"

#include "core/navigation/feature_context.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/presentation/shell/pos_logout_guard.h"
#include "features/pos/presentation/shell/pos_shell.h"
#include "features/pos/registers/presentation/cash_registers_admin_page.h"
#include "features/pos/settings/presentation/pos_settings_page.h"

namespace zantiro {

Z_RUNS_ONCE_AT_START void registerPosFeature(FeatureContext& context)
{
    context.addBootStep(QStringLiteral("pos.deviceKeys"), [](ProviderContainer& container) {
        Preferences& preferences = *container.read(preferencesProvider);
        // The order matters: the device id is looked up, and created if absent, only once the old
        // keys have been carried over.
        PosPrefsMigration::migrateKeysIfNeeded(preferences);
        PosDeviceLocalDatasource(preferences).getOrCreateDeviceUuid();
    });
    ProviderContainer& container = context.container();
    context.addShellPage(QStringLiteral("pos"),
        { .title = QStringLiteral("Caisse"), .permission = QStringLiteral("SALE_CREATE") },
        [&container](const ShellPageCallbacks& callbacks) {
            // The only one of the three factories that uses its callbacks: the shell is given the
            // means to navigate by page key.
            return std::make_unique<PosShell>(container, nullptr, callbacks.navigateByKey);
        });
    context.addShellPage(QStringLiteral("cashRegisters"),
        { .title = QStringLiteral("Caisses enregistreuses"),
            .permission = QStringLiteral("POS_SESSION_MANAGE") },
        [&container](
            const ShellPageCallbacks&) { return std::make_unique<CashRegistersAdminPage>(container); });
    context.addShellPage(QStringLiteral("posSettings"),
        { .title = QStringLiteral("Paramètres de caisse"),
            .permission = QStringLiteral("POS_SESSION_MANAGE") },
        [&container](const ShellPageCallbacks&) { return std::make_unique<PosSettingsPage>(container); });
    // A logout would leave the cart's lines unsold on the server: the cashier is asked first.
    context.addShellHook(QStringLiteral("pos.cartBeforeLogout"),
        [](QWidget* shell, ProviderContainer& shellContainer) { new PosLogoutGuard(shell, shellContainer); });
}

} // namespace zantiro
