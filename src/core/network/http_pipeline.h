#pragma once

#include "core/network/cancel_token.h"
#include "core/network/http_response.h"
#include "core/network/interceptor.h"
#include "core/network/key_bindings.h"
#include "core/network/request_options.h"
#include "core/network/transport.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace zantiro {

// The raw pipeline: base options, the interceptor chain and the transport. Its requests fail with
// TransportError (a status outside what the request accepts, a time-out, no connection, a
// cancellation, a refusal by an interceptor).
class HttpPipeline {
public:
    HttpPipeline(BaseOptions options, std::shared_ptr<Transport> transport);
    ~HttpPipeline();
    HttpPipeline(const HttpPipeline&) = delete;
    HttpPipeline& operator=(const HttpPipeline&) = delete;

    // Cancels every request in flight and refuses new ones (kind "cancel"). A request still
    // running when its pipeline is gone fails without passing the interceptors again: they may
    // hold services that went with the client.
    void close();

    const BaseOptions& options() const { return m_options; }
    Transport& transport() { return *m_transport; }

    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return m_interceptors; }
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);

    // The per-call options merged over the base options.
    RequestOptions prepare(QByteArray method, QString path, QueryParameters query = {}, RequestData data = {},
        const HttpOptions& options = {}) const;

    // Runs the chain and the transport; the answer, or a TransportError.
    QCoro::Task<Response> fetch(RequestOptions options);

    QCoro::Task<Response> request(QByteArray method, QString path, QueryParameters query = {},
        RequestData data = {}, HttpOptions options = {});
    QCoro::Task<Response> get(QString path, QueryParameters query = {}, HttpOptions options = {});
    QCoro::Task<Response> post(
        QString path, RequestData data = {}, QueryParameters query = {}, HttpOptions options = {});
    QCoro::Task<Response> put(
        QString path, RequestData data = {}, QueryParameters query = {}, HttpOptions options = {});
    QCoro::Task<Response> patch(
        QString path, RequestData data = {}, QueryParameters query = {}, HttpOptions options = {});
    QCoro::Task<Response> deleteRequest(
        QString path, RequestData data = {}, QueryParameters query = {}, HttpOptions options = {});

private:
    BaseOptions m_options;
    std::shared_ptr<Transport> m_transport;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
    std::shared_ptr<CancelToken> m_closing;
    // Each key's request: another under the same key is refused before it goes.
    std::shared_ptr<KeyBindings> m_keys = std::make_shared<KeyBindings>();
};

} // namespace zantiro
