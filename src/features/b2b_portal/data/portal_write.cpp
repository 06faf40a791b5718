/*
 * Turns a portal ApiException into a general ApiError that keeps the original, and gets the
 * original back from it.
 */
#include "features/b2b_portal/domain/portal_write.h"

#include "core/network/transport_error.h"

namespace zantiro::b2b {

namespace {

ApiError standsFor(const ApiException& failure)
{
    // A status of 0 or less is no HTTP status and becomes an empty optional.
    const std::optional<int> status
        = failure.status() > 0 ? std::optional<int>(failure.status()) : std::nullopt;
    // Without an answer the request may have gone out; the key store's failure sent nothing.
    QString code = failure.error();
    if (!status && code == QLatin1String("NETWORK_ERROR"))
        code = kindName(TransportErrorKind::connectionError);
    return ApiError(std::nullopt, std::nullopt, status, failure.message(), code, std::nullopt);
}

} // namespace

PortalWriteError::PortalWriteError(ApiException failure)
    : ApiError(standsFor(failure))
    , m_portal(std::move(failure))
{
}

std::exception_ptr portalFailure(const std::exception_ptr& failure)
{
    // rethrow_exception() must not be given a null pointer.
    if (!failure)
        return failure;
    // Rethrowing is how the held type is found; any other failure comes back as the same pointer.
    try {
        std::rethrow_exception(failure);
    } catch (const PortalWriteError& judged) {
        return std::make_exception_ptr(judged.portal());
    } catch (...) {
    }
    return failure;
}

} // namespace zantiro::b2b
