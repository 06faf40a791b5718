/*
 * Takes a request through the interceptors, the transport, then the interceptors again. The verb
 * helpers go through request(), which merges the options in prepare() and hands them to fetch(),
 * the coroutine that does the work. An Outcome carries the answer or the error between phases, and
 * an interceptor can turn one into the other. All requests share the m_closing token: close()
 * cancels it, and fetch() tests it at the start, after each request-phase call and before the
 * answer phase.
 */
#include "core/network/http_pipeline.h"

#include "core/network/body_decoding.h"
#include "core/network/file_download.h"

#include <exception>

namespace zantiro {

namespace {

using Chain = std::vector<std::shared_ptr<Interceptor>>;

// The state between phases: exactly one of the two is set.
struct Outcome {
    std::optional<Response> response;
    std::optional<TransportError> error;
};

TransportError closedFailure(const RequestOptions& options)
{
    return TransportError(TransportErrorKind::cancel,
        QStringLiteral("La requête a été annulée : le client HTTP est fermé."), options);
}

// The request's own token, cancelled also when the pipeline closes while it is being sent.
std::shared_ptr<CancelToken> linkedToken(
    const std::shared_ptr<CancelToken>& closing, const std::shared_ptr<CancelToken>& own)
{
    auto linked = std::make_shared<CancelToken>();
    // The connections below hear only later cancellations, so one that came earlier is carried
    // over by hand.
    if (closing->isCancelled() || (own && own->isCancelled()))
        linked->cancel();
    QObject::connect(closing.get(), &CancelToken::cancelled, linked.get(), &CancelToken::cancel);
    if (own)
        QObject::connect(own.get(), &CancelToken::cancelled, linked.get(), &CancelToken::cancel);
    return linked;
}

TransportError unknownFailure(const RequestOptions& options, const std::exception_ptr& thrown)
{
    QString message = QStringLiteral("La requête n'a pas pu être préparée.");
    try {
        // Rethrown because an exception_ptr gives no other access to its text; what is not a
        // std::exception keeps the general words.
        std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return TransportError(TransportErrorKind::unknown, message, options);
}

QString badResponseMessage(int status, const QString& reason)
{
    // Gives "404 (Not Found)" with a reason phrase, "404" without.
    const QString code = reason.isEmpty()
        ? QString::number(status)
        : QString::number(status) % QStringLiteral(" (") % reason % QLatin1Char(')');
    return QStringLiteral("Le serveur a répondu par le statut %1, que cette requête n'accepte pas.")
        .arg(code);
}

// A header that would split the request: refused before anything is sent. The name is shown
// without its unsafe characters; the value never (it may be the token).
std::optional<TransportError> unsafeHeaderRefusal(const RequestOptions& options)
{
    QByteArray name = options.headers.firstUnsafe();
    // Empty means that every header passed: firstUnsafe gives "?" for an unsafe header without a
    // name.
    if (name.isEmpty())
        return std::nullopt;
    name.replace('\r', "").replace('\n', "").replace('\0', "");
    return TransportError(TransportErrorKind::unknown,
        QStringLiteral(
            "Requête non envoyée : l'en-tête « %1 » contient un retour à la ligne ou un caractère nul.")
            .arg(QString::fromLatin1(name)),
        options);
}

// A request refused before anything is sent: a header that would split it, or a key bound to
// another request. Not in the pipeline's task, whose frame would hold both failures.
std::optional<TransportError> refusalBeforeSending(const RequestOptions& options, KeyBindings& keys)
{
    // Headers are checked first, so a request refused for them is never bound to its key.
    if (std::optional<TransportError> refusal = unsafeHeaderRefusal(options))
        return refusal;
    return keys.bind(options);
}

Outcome settle(TransportReply reply, const RequestOptions& options)
{
    if (reply.failure)
        return { std::nullopt, TransportError(*reply.failure, reply.failureMessage, options) };
    bool malformed = false;
    Response response;
    response.requestOptions = options;
    response.statusCode = reply.statusCode;
    response.statusMessage = std::move(reply.reasonPhrase);
    // Decoded before the headers are moved out of the reply on the next line, as decodeBody reads
    // them.
    response.data = decodeBody(reply.body, reply.headers, options.responseType, &malformed);
    response.headers = std::move(reply.headers);
    response.realUri = std::move(reply.url);
    response.stream = std::move(reply.stream);
    // A status of 0 or less is refused even if the request's own test would accept it. The error
    // carries the whole response, so its body can still be read.
    if (response.statusCode <= 0 || !options.acceptsStatus(response.statusCode)) {
        // Built before the call below, which moves the response away: the order in which arguments
        // are evaluated is not fixed.
        QString message = badResponseMessage(response.statusCode, response.statusMessage);
        return { std::nullopt,
            TransportError(
                TransportErrorKind::badResponse, std::move(message), options, std::move(response)) };
    }
    // Looked at only for an accepted status: an unreadable body under a refused one stays a
    // badResponse.
    if (malformed) {
        return { std::nullopt,
            TransportError(TransportErrorKind::unknown, notJsonWords(), options, std::move(response)) };
    }
    return { std::move(response), std::nullopt };
}

} // namespace

HttpPipeline::HttpPipeline(BaseOptions options, std::shared_ptr<Transport> transport)
    : m_options(std::move(options))
    , m_transport(std::move(transport))
    , m_closing(std::make_shared<CancelToken>())
{
}

// Requests in flight hold their own copies of the shared parts, so they can still end after this.
HttpPipeline::~HttpPipeline() { close(); }

// Nothing resets the token: a closed pipeline stays closed.
void HttpPipeline::close() { m_closing->cancel(); }

// The order of adding is the order of every phase: the first link sees the request first and the
// answer first too.
void HttpPipeline::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

RequestOptions HttpPipeline::prepare(QByteArray method, QString path, QueryParameters query, RequestData data,
    const HttpOptions& options) const
{
    RequestOptions r;
    r.method = std::move(method);
    r.path = std::move(path);
    r.baseUrl = m_options.baseUrl;
    r.queryParameters = std::move(query);
    r.headers = m_options.headers;
    // Merged after the base headers, so that the call's value wins for a name present in both.
    r.headers.merge(options.headers);
    r.data = std::move(data);
    r.responseType = options.responseType.value_or(m_options.responseType);
    r.validateStatus = options.validateStatus ? options.validateStatus : m_options.validateStatus;
    r.connectTimeout = options.connectTimeout.value_or(m_options.connectTimeout);
    // The base options are not consulted for this one: without a value in the call it is zero.
    r.sendTimeout = options.sendTimeout.value_or(std::chrono::milliseconds(0));
    r.receiveTimeout = options.receiveTimeout.value_or(m_options.receiveTimeout);
    // Even a request of the raw pipeline (an upload's answer) is never read without a bound.
    r.maxResponseBytes = options.maxResponseBytes.value_or(kMaxDownloadBytes);
    r.extra = options.extra;
    r.perfAction = options.perfAction;
    r.cancelToken = options.cancelToken;
    return r;
}

// The options live in this coroutine's frame. Interceptors receive them by reference, so what one
// changes is seen by the next and by the transport.
QCoro::Task<Response> HttpPipeline::fetch(RequestOptions options)
{
    // Copies: the chain and the transport stay alive until this request is over.
    const Chain chain = m_interceptors;
    const std::shared_ptr<Transport> transport = m_transport;
    const std::shared_ptr<CancelToken> closing = m_closing;
    const std::shared_ptr<KeyBindings> keys = m_keys;
    // From here on no member is read: the pipeline may be destroyed during any co_await, and this
    // token is what still tells of it.
    if (closing->isCancelled())
        throw closedFailure(options);

    // Empty on both sides until a link, a refusal or the transport fills one; the answer phase
    // reads the error whenever there is no response.
    Outcome outcome;
    // First link to see the outcome: 0 after a sending, the one after the decider otherwise. If
    // link 1 of 0, 1, 2 resolves the request, only link 2 sees the answer.
    std::size_t from = 0;
    bool decided = false;
    for (std::size_t i = 0; i < chain.size() && !decided; ++i) {
        const Interceptor::Takes takes = chain[i]->phases().request;
        if (takes == Interceptor::Takes::none)
            continue;
        InterceptorResult result;
        std::exception_ptr thrown;
        try {
            // A link that takes a plain call is run without creating a coroutine for it.
            if (takes == Interceptor::Takes::call)
                result = chain[i]->requestNow(options);
            else
                result = co_await chain[i]->onRequest(options);
        } catch (...) {
            thrown = std::current_exception();
        }
        // Tested before the result is used: a closing during the call prevails over an answer, a
        // refusal or an exception.
        if (closing->isCancelled())
            throw closedFailure(options);
        if (thrown) {
            // An exception in a link decides the request like a rejection: it is not sent, and the
            // later links get the error.
            outcome.error = unknownFailure(options, thrown);
        } else if (result.isResolve()) {
            outcome.response = result.takeResponse();
        } else if (result.isReject()) {
            outcome.error = result.takeError();
        } else {
            continue;
        }
        decided = true;
        from = i + 1;
    }
    if (!decided) {
        // A refusal is not thrown here: it passes through the error phase of the whole chain, as a
        // failed sending does.
        outcome.error = refusalBeforeSending(options, *keys);
        if (!outcome.error) {
            // Sent with a token that the closing cancels too; the answer keeps the caller's own.
            // Without one of its own, and without a stream that outlives the sending, the
            // closing's token is that token.
            std::shared_ptr<CancelToken> own = options.cancelToken;
            const bool linked = own || options.responseType == ResponseType::stream;
            options.cancelToken = linked ? linkedToken(closing, own) : closing;
            TransportReply reply = co_await transport->send(options);
            // A stream handed out is closed by its transport, without a signal, not by this.
            if (linked)
                QObject::disconnect(closing.get(), nullptr, options.cancelToken.get(), nullptr);
            // Put back before settle copies the options into the answer or the error.
            options.cancelToken = std::move(own);
            outcome = settle(std::move(reply), options);
        }
    }

    // Covers a closing while the request was being sent: the reply is dropped and no link is
    // called for it.
    if (closing->isCancelled())
        throw closedFailure(options);
    // The response or error phase of the links after the one that decided.
    for (std::size_t i = from; i < chain.size(); ++i) {
        // Noted before the call, as it selects both the phase to run and the way the result is
        // read. It is worked out again for each link, since the one before may have switched the
        // outcome.
        const bool wasAnswer = outcome.response.has_value();
        const Interceptor::Phases& phases = chain[i]->phases();
        const Interceptor::Takes takes = wasAnswer ? phases.response : phases.error;
        if (takes == Interceptor::Takes::none)
            continue;
        InterceptorResult result;
        std::exception_ptr thrown;
        try {
            // Not a conditional expression: GCC 12 miscompiles co_await inside one.
            if (takes == Interceptor::Takes::call && wasAnswer)
                result = chain[i]->responseNow(*outcome.response);
            else if (takes == Interceptor::Takes::call)
                result = chain[i]->errorNow(*outcome.error);
            else if (wasAnswer)
                result = co_await chain[i]->onResponse(*outcome.response);
            else
                result = co_await chain[i]->onError(*outcome.error);
        } catch (...) {
            thrown = std::current_exception();
        }
        // Refers into the outcome; the new error below copies from it before the assignment
        // replaces that outcome.
        const RequestOptions& answered
            = wasAnswer ? outcome.response->requestOptions : outcome.error->requestOptions();
        // Only an exception or a change of side replaces the outcome; otherwise the same object
        // goes on, with what the link changed in it. If link 0 rejects an answer, link 1 runs its
        // error phase; if that one resolves it, link 2 runs its response phase.
        if (thrown) {
            outcome = { std::nullopt, unknownFailure(answered, thrown) };
        } else if (wasAnswer && result.isReject()) {
            outcome = { std::nullopt, result.takeError() };
        } else if (!wasAnswer && result.isResolve()) {
            outcome = { result.takeResponse(), std::nullopt };
        }
    }
    if (outcome.error)
        throw std::move(*outcome.error);
    co_return std::move(*outcome.response);
}

QCoro::Task<Response> HttpPipeline::request(
    QByteArray method, QString path, QueryParameters query, RequestData data, HttpOptions options)
{
    // Not a coroutine itself: prepare has finished reading the options when fetch starts.
    return fetch(prepare(std::move(method), std::move(path), std::move(query), std::move(data), options));
}

QCoro::Task<Response> HttpPipeline::get(QString path, QueryParameters query, HttpOptions options)
{
    return request(QByteArrayLiteral("GET"), std::move(path), std::move(query), {}, std::move(options));
}

// Takes the data before the query, the reverse of request(); put, patch and deleteRequest do the
// same.
QCoro::Task<Response> HttpPipeline::post(
    QString path, RequestData data, QueryParameters query, HttpOptions options)
{
    return request(
        QByteArrayLiteral("POST"), std::move(path), std::move(query), std::move(data), std::move(options));
}

QCoro::Task<Response> HttpPipeline::put(
    QString path, RequestData data, QueryParameters query, HttpOptions options)
{
    return request(
        QByteArrayLiteral("PUT"), std::move(path), std::move(query), std::move(data), std::move(options));
}

QCoro::Task<Response> HttpPipeline::patch(
    QString path, RequestData data, QueryParameters query, HttpOptions options)
{
    return request(
        QByteArrayLiteral("PATCH"), std::move(path), std::move(query), std::move(data), std::move(options));
}

// Can carry a body, unlike get, which passes empty data.
QCoro::Task<Response> HttpPipeline::deleteRequest(
    QString path, RequestData data, QueryParameters query, HttpOptions options)
{
    return request(
        QByteArrayLiteral("DELETE"), std::move(path), std::move(query), std::move(data), std::move(options));
}

} // namespace zantiro
