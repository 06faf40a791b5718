/*
 * Puts the depots page into the shell's page registry and takes it out again under the same key;
 * the builder holds the container by reference, so the container must outlive the registration.
 */
#include "app/shell_pages.h"

#include "core/navigation/nav_service.h"
#include "features/depots/presentation/depot_page.h"

namespace zantiro {

namespace {

const QString kDepots = QStringLiteral("depots");

} // namespace

void registerShellPages(ProviderContainer& container)
{
    ShellPageRegistry& pages = NavService::instance().shellPages();
    pages.registerPage(kDepots, [&container](const ShellPageCallbacks&) { return std::make_unique<DepotPage>(container); });
}

void unregisterShellPages()
{
    NavService::instance().shellPages().unregisterPage(kDepots);
}

} // namespace zantiro
