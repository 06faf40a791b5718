#pragma once

#include "core/app/boot_steps.h"
#include "core/navigation/route_registry.h"
#include "core/navigation/shell_hook_registry.h"
#include "core/navigation/shell_page_registry.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// A feature's registration runs once, while the program starts: GCC and Clang put every one of
// them beside the static initialisers, so starting reads those few pages instead of a page of code
// in each feature.
#if defined(__GNUC__) && defined(__ELF__)
#define Z_RUNS_ONCE_AT_START [[gnu::cold, gnu::section(".text.startup")]]
#else
#define Z_RUNS_ONCE_AT_START
#endif

namespace zantiro {

class NavService;
class ProviderContainer;

// What a feature's registration function fills: its named routes, the entry pages it gives the
// work shell, the hooks attached to each shell it opens and the steps it adds to the start-up.
// Routes, pages and hooks added through a context are removed with it, so a second app in the same process
// starts from a clean registry; boot steps belong to the container and go with it.
class FeatureContext {
public:
    FeatureContext(ProviderContainer& container, NavService& navigation);
    ~FeatureContext();
    FeatureContext(const FeatureContext&) = delete;
    FeatureContext& operator=(const FeatureContext&) = delete;

    ProviderContainer& container() const { return m_container; }
    NavService& navigation() const { return m_navigation; }

    // A named page and what reaching it takes (the pages whose records it shows, the rights). The
    // app's routes all say it (a test lists them); a test's stand-in page may be open to anyone.
    void addRoute(
        const QString& name, RouteRegistry::Factory factory, RouteAccess access = RouteAccess::anyone());
    // A page of the work shell under its menu key, with the right it needs beside its menu entry and
    // its title: the shell opens no key that was not added here.
    void addShellPage(const QString& pageKey, ShellPageInfo info, ShellPageRegistry::Factory factory);
    void addShellHook(const QString& name, ShellHookRegistry::Hook hook);
    void addBootStep(const QString& name, BootSteps::Step step);
    // The one check of who may reach what (the shell's feature gives it); it goes with the context.
    void setAccessGate(std::unique_ptr<AccessGate> gate);
    // Registrations into this context made the first time a route, page or hook is looked up
    // beyond those registered so far (NavService::registerOnFirstUse); never once it is gone.
    void registerOnFirstUse(std::function<void(FeatureContext&)> registrations);

private:
    ProviderContainer& m_container;
    NavService& m_navigation;
    QStringList m_routes;
    QStringList m_shellPages;
    QStringList m_shellHooks;
    bool m_setsGate = false;
    bool m_leftForFirstUse = false;
};

} // namespace zantiro
