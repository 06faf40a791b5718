#pragma once

#include "core/state/providers.h"
#include "features/auth/domain/user.h"
#include "features/auth/domain/user_model.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>

namespace zantiro {

class AuthRepository;
class LoginUseCase;

// One press of the sign-in button. The request has no equality of its own, so a press is told
// apart by its serial: two presses with the same texts are two requests.
struct LoginAttempt {
    quint64 serial = 0;
    LoginRequestModel request;

    static LoginAttempt next(LoginRequestModel request);
    friend bool operator==(const LoginAttempt& a, const LoginAttempt& b) { return a.serial == b.serial; }
};

extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const Provider<std::shared_ptr<LoginUseCase>> loginUseCaseProvider;
// Runs the sign-in; once it succeeded, refreshes what belongs to the signed-in user.
extern const FutureProviderFamily<User, LoginAttempt> authControllerProvider;

} // namespace zantiro

template <> struct std::hash<zantiro::LoginAttempt> {
    std::size_t operator()(const zantiro::LoginAttempt& attempt) const noexcept
    {
        return std::hash<quint64> {}(attempt.serial);
    }
};
