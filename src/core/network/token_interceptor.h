#pragma once

#include "core/network/auth_tenant_headers.h"
#include "core/network/interceptor.h"

namespace zantiro {

// The bearer token and the tenant, on requests to the base URL's origin only: a download from
// another host never carries them.
class TokenInterceptor final : public Interceptor {
public:
    explicit TokenInterceptor(AuthTenantHeaders headers);
    QCoro::Task<InterceptorResult> onRequest(RequestOptions& options) override;

private:
    AuthTenantHeaders m_headers;
};

} // namespace zantiro
