#include "core/network/interceptor.h"

namespace zantiro {

QCoro::Task<InterceptorResult> Interceptor::onRequest(RequestOptions&)
{
    co_return InterceptorResult::next();
}

QCoro::Task<InterceptorResult> Interceptor::onResponse(Response&) { co_return InterceptorResult::next(); }

QCoro::Task<InterceptorResult> Interceptor::onError(TransportError&) { co_return InterceptorResult::next(); }

} // namespace zantiro
