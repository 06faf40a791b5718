#pragma once

#include "core/network/http_pipeline.h"
#include "core/network/interceptor.h"
#include "features/b2b_portal/data/serial_queue.h"

#include <memory>

namespace zantiro::b2b {

class B2BTokenProvider;

// The portal client's one interceptor: the bearer token and the host's tenant on every request,
// and one refresh-and-retry of a request that met a 401. Requests pass the request step one at a
// time, failures the error step one at a time, each in arrival order.
class AuthInterceptor final : public Interceptor {
public:
    static constexpr char kRetriedKey[] = "__retried";
    // The code of the failure when the token could not be read from the key store.
    static constexpr char kKeyStoreCode[] = "KEY_STORE_ERROR";

    // The retry goes out on transport, without interceptors, with the failed request's options.
    AuthInterceptor(std::shared_ptr<B2BTokenProvider> tokenProvider, std::shared_ptr<Transport> transport);

    QCoro::Task<InterceptorResult> onRequest(RequestOptions& options) override;
    QCoro::Task<InterceptorResult> onError(TransportError& error) override;

    // The portal client is done with: a retry in flight is cancelled, and nothing it ends reads
    // as an expired session.
    void close();

    // The sign-in, refresh and exchange requests: no bearer, and a 401 there is no expiry.
    static bool isAuthPath(const QString& path);

private:
    std::shared_ptr<B2BTokenProvider> m_tokenProvider;
    HttpPipeline m_retryClient;
    SerialQueue m_requestQueue;
    SerialQueue m_errorQueue;
    bool m_closed = false;
};

} // namespace zantiro::b2b
