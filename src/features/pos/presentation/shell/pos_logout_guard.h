#pragma once

#include "core/navigation/logout_guard.h"

namespace zantiro {

class ProviderContainer;

// Before a logout, a cart still holding lines on the server: the cashier is asked whether to stay
// or to leave it unsold ("Panier en cours"). No question when the till was not used this session.
class PosLogoutGuard final : public LogoutGuard {
    Q_OBJECT

public:
    PosLogoutGuard(QWidget* shell, ProviderContainer& container);

    bool letGo(std::function<void()> go) override;

    // The question's words for a cart of `lines` lines.
    static QString questionText(int lines);

private:
    QWidget* m_shell;
    ProviderContainer& m_container;
};

} // namespace zantiro
