/*
 * Builds the portal's HTTP pipeline and closes it again. The pipeline and its AuthInterceptor
 * share one transport, and the interceptor also takes the token provider. Closing reaches the
 * interceptor first, then the pipeline.
 */
#include "features/b2b_portal/public/b2b_portal_client.h"

#include "core/network/api_constants.h"
#include "core/network/http_pipeline.h"
#include "core/network/network_transport.h"
#include "features/b2b_portal/data/auth_interceptor.h"

namespace zantiro::b2b {

QString defaultPortalBaseUrl()
{
#ifdef ZANTIRO_PORTAL_BASE_URL
    // The macro must expand to a string literal, or QStringLiteral does not compile.
    return QStringLiteral(ZANTIRO_PORTAL_BASE_URL);
#else
    return ApiConstants::defaultBaseUrl();
#endif
}

std::shared_ptr<HttpPipeline> buildPortalClient(const std::optional<QString>& baseUrl,
    std::shared_ptr<B2BTokenProvider> tokenProvider, std::shared_ptr<Transport> transport)
{
    // Settled before anything else is built, because the pipeline and the interceptor below must
    // receive the same pointer.
    if (!transport)
        transport = std::make_shared<NetworkTransport>();
    BaseOptions options;
    options.baseUrl = baseUrl.value_or(defaultPortalBaseUrl());
    options.connectTimeout = kPortalConnectTimeout;
    options.receiveTimeout = kPortalReceiveTimeout;
    options.headers
        = HttpHeaders { { "Content-Type", "application/json" }, { "Accept", "application/json" } };
    // 2xx only: a redirect the transport did not follow is no answer to read as data.
    options.validateStatus = [](int status) { return status >= 200 && status <= 299; };
    auto client = std::make_shared<HttpPipeline>(std::move(options), transport);
    client->addInterceptor(std::make_shared<AuthInterceptor>(std::move(tokenProvider), transport));
    return client;
}

void closePortalClient(HttpPipeline& client)
{
    for (const std::shared_ptr<Interceptor>& interceptor : client.interceptors()) {
        // Interceptors of other kinds give a null pointer here and are passed over.
        if (auto* auth = dynamic_cast<AuthInterceptor*>(interceptor.get()))
            auth->close();
    }
    client.close();
}

} // namespace zantiro::b2b
