#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zantiro::b2b {

// Where the portal's access token comes from: the main session's exchange when embedded, the
// portal's own stored tokens otherwise.
class B2BTokenProvider {
public:
    virtual ~B2BTokenProvider() = default;
    // The current access token, or none.
    virtual QCoro::Task<std::optional<QString>> accessToken() = 0;
    // A new access token, or none when that is impossible; never raises for an HTTP failure.
    virtual QCoro::Task<std::optional<QString>> refresh() = 0;
    // The token cannot be renewed.
    virtual void onSessionExpired() = 0;
};

} // namespace zantiro::b2b
