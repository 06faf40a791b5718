#pragma once

#include "core/network/api_error.h"

#include <utility>

namespace zantiro {

// The failure of a shopping-cart request: its ApiError as the problem body gives it (which may
// leave the status out), and the HTTP status it came with, 0 without an answer. Whether the server
// refused the request or its outcome is unknown is read from the latter.
class ShoppingCartError : public ApiError {
public:
    ShoppingCartError(ApiError error, int httpStatus)
        : ApiError(std::move(error))
        , m_httpStatus(httpStatus)
    {
    }

    int httpStatus() const { return m_httpStatus; }

private:
    int m_httpStatus;
};

} // namespace zantiro
