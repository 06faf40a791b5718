/*
 * Stands in for the re-login dialog: calls are counted, and show() suspends until press()
 * completes the wait, then answers true.
 */
#pragma once

#include "core/network/completion.h"
#include "core/network/relogin_prompt.h"

#include <QList>

#include <memory>

namespace zantiro::test {

// Counts what the re-login flow asks of the UI; the dialog "stays open" until press().
class PressableReloginPrompt final : public ReloginPrompt {
public:
    bool context = true;
    int shows = 0;
    int closes = 0;
    int logins = 0;
    QList<bool> mismatchFlags;

    bool hasContext() const override { return context; }
    QCoro::Task<bool> show(bool tenantMismatch) override
    {
        ++shows;
        mismatchFlags << tenantMismatch;
        // Shared so that the suspended coroutine keeps its own completion alive. A further show()
        // puts a new one in m_pressed, and press() completes the latest.
        const auto pressed = std::make_shared<Completion>();
        m_pressed = pressed;
        co_await pressed->wait();
        co_return true;
    }
    void close() override { ++closes; }
    void goToLogin(const LogoutResult&) override { ++logins; }

    void press() const
    {
        if (m_pressed)
            m_pressed->complete();
    }

private:
    std::shared_ptr<Completion> m_pressed;
};

} // namespace zantiro::test
