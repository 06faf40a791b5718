/*
 * Shows the re-login dialog and waits for its answer in show(), leaves it up until close(), and
 * moves to the sign-in page in goToLogin().
 */
#pragma once

#include "core/network/relogin_prompt.h"

#include <QPointer>

namespace zantiro {

class NavService;
class ReloginDialog;

// The re-login prompt over the root navigator of the navigation.
class WidgetReloginPrompt final : public ReloginPrompt {
public:
    explicit WidgetReloginPrompt(NavService& navigation)
        : m_navigation(navigation)
    {
    }

    bool hasContext() const override;
    QCoro::Task<bool> show(bool tenantMismatch) override;
    void close() override;
    void goToLogin(const LogoutResult& result) override;

    ReloginDialog* dialog() const { return m_dialog; }

private:
    NavService& m_navigation;
    // Becomes null by itself when the parent window destroys the dialog, so close() then has
    // nothing to do.
    QPointer<ReloginDialog> m_dialog;
};

} // namespace zantiro
