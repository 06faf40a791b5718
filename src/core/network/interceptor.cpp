/*
 * Gives each phase a default: the awaited form hands over to the plain one, which answers next(),
 * so a subclass overrides whichever form suits it and a phase left alone changes nothing.
 */
#include "core/network/interceptor.h"

namespace zantiro {

QCoro::Task<InterceptorResult> Interceptor::onRequest(RequestOptions& options)
{
    co_return requestNow(options);
}

QCoro::Task<InterceptorResult> Interceptor::onResponse(Response& response)
{
    co_return responseNow(response);
}

QCoro::Task<InterceptorResult> Interceptor::onError(TransportError& error) { co_return errorNow(error); }

InterceptorResult Interceptor::requestNow(RequestOptions&) { return InterceptorResult::next(); }

InterceptorResult Interceptor::responseNow(Response&) { return InterceptorResult::next(); }

InterceptorResult Interceptor::errorNow(TransportError&) { return InterceptorResult::next(); }

} // namespace zantiro
