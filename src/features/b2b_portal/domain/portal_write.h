#pragma once

#include "core/network/api_error.h"
#include "features/b2b_portal/public/api_exception.h"

#include <QCoroTask>

#include <exception>

namespace zantiro::b2b {

// A portal failure as the kit's writes judge it: the ApiError it stands for (no answer is a
// transport failure, a status is a status), still carrying the portal's own failure for its words.
class PortalWriteError : public ApiError {
public:
    explicit PortalWriteError(ApiException failure);

    const ApiException& portal() const { return m_portal; }

private:
    ApiException m_portal;
};

// The portal's failure inside a write's failure: the ApiException a PortalWriteError carries,
// any other failure as it is.
std::exception_ptr portalFailure(const std::exception_ptr& failure);

// Awaits the portal request that `start` makes, its ApiException raised as a PortalWriteError, so
// that writeOnce tells a lost answer from a refusal.
template <class Start> auto judgedWrite(Start start) -> decltype(start())
{
    try {
        auto task = start();
        co_return co_await task;
    } catch (const ApiException& failure) {
        throw PortalWriteError(failure);
    }
}

} // namespace zantiro::b2b
