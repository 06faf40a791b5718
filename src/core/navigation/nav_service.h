#pragma once

#include "core/navigation/access_gate.h"
#include "core/navigation/route_registry.h"
#include "core/navigation/shell_hook_registry.h"
#include "core/navigation/shell_page_registry.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro {

class Navigator;

// The holder of the root navigator and of the route and shell-page registries, for dialogs and
// navigation from code that has no view of its own. The app container owns the app's one; pages
// reach it through navServiceProvider.
class NavService {
public:
    static inline const QString kSplashRoute = QStringLiteral("splash");
    static inline const QString kShowLogoutToast = QStringLiteral("showLogoutToast");
    // The message of a logout that could not forget the whole session, shown on the sign-in page.
    static inline const QString kLogoutFailure = QStringLiteral("logoutFailure");
    // What a forced sign-in took down unsent (a form open over the shell), said on the sign-in page.
    static inline const QString kNotSaved = QStringLiteral("notSaved");
    // Why the app signed the user out by itself (an expired session), shown on the sign-in page.
    static inline const QString kLogoutNotice = QStringLiteral("logoutNotice");
    // The work shell shown once signed in.
    static inline const QString kHomeRoute = QStringLiteral("home");

    NavService() = default;
    NavService(const NavService&) = delete;
    NavService& operator=(const NavService&) = delete;

    void setNavigator(Navigator* navigator);
    Navigator* navigator() const;
    // The window of the root navigator; none while there is no navigator.
    QWidget* context() const;

    // Every registration made, those left for first use included.
    RouteRegistry& routes()
    {
        completeRegistrations();
        return m_routes;
    }
    ShellPageRegistry& shellPages()
    {
        completeRegistrations();
        return m_shellPages;
    }
    ShellHookRegistry& shellHooks()
    {
        completeRegistrations();
        return m_shellHooks;
    }

    // Registrations made the first time the registries are asked for, or for a route the ones
    // made so far lack; cleared with an empty function. What the sign-in window does not show is
    // not registered while it starts: reading the names of every page read pages of the program
    // across all of its strings.
    void registerOnFirstUse(std::function<void()> registrations) { m_later = std::move(registrations); }

    // The check behind every way into a page; none (a feature's pages tested alone): all open.
    void setAccessGate(std::unique_ptr<AccessGate> gate);
    const AccessGate* accessGate() const { return m_gate.get(); }
    // Whether the user may open the shell page of this menu key, or the route with these arguments,
    // so a link that would be refused is not offered.
    bool canOpenPage(const QString& pageKey) const;
    bool canOpenRoute(const QString& name, const QVariantMap& arguments = {}) const;
    bool hasPermission(const QString& code) const;

    // Pushed only when the gate lets the user reach it; otherwise the gate says why and nothing
    // opens. False then.
    bool pushRoute(const QString& name, const QVariantMap& arguments = {});
    // The whole stack replaced by a new page of the route. An unknown route leaves an empty page
    // (and a warning) rather than the pages of a session that is over.
    void replaceAllWithRoute(const QString& name, const QVariantMap& arguments = {});

private:
    std::unique_ptr<QWidget> createOrPlaceholder(const QString& name, const QVariantMap& arguments) const;

    AccessRefusal refusalOf(const QString& name, const QVariantMap& arguments) const;
    // Runs the registrations left, once; false when none were.
    bool completeRegistrations() const;

    QPointer<Navigator> m_navigator;
    std::unique_ptr<AccessGate> m_gate;
    RouteRegistry m_routes;
    ShellPageRegistry m_shellPages;
    ShellHookRegistry m_shellHooks;
    mutable std::function<void()> m_later;
};

} // namespace zantiro
