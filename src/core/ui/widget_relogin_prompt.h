#pragma once

#include "core/network/relogin_prompt.h"

#include <QPointer>

namespace zantiro {

class ReloginDialog;

// The re-login prompt over the root navigator of NavService.
class WidgetReloginPrompt final : public ReloginPrompt {
public:
    bool hasContext() const override;
    QCoro::Task<bool> show(bool tenantMismatch) override;
    void close() override;
    void goToLogin(const LogoutResult& result) override;

    ReloginDialog* dialog() const { return m_dialog; }

private:
    QPointer<ReloginDialog> m_dialog;
};

} // namespace zantiro
