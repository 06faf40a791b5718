#pragma once

#include "core/network/http_response.h"
#include "core/network/request_options.h"
#include "core/network/transport_error.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

// What an interceptor decides in one phase: pass on (the request, answer or failure it was given,
// possibly changed), resolve with an answer, or reject with a failure. The answer or failure is
// held apart: passing on, what nearly every phase does, then carries two pointers rather than a
// kilobyte through every task and the pipeline's.
class InterceptorResult {
public:
    static InterceptorResult next() { return {}; }
    static InterceptorResult resolve(Response response)
    {
        InterceptorResult r;
        r.m_response = std::make_unique<Response>(std::move(response));
        return r;
    }
    static InterceptorResult reject(TransportError error)
    {
        InterceptorResult r;
        r.m_error = std::make_unique<TransportError>(std::move(error));
        return r;
    }

    bool isNext() const { return !m_response && !m_error; }
    bool isResolve() const { return m_response != nullptr; }
    bool isReject() const { return m_error != nullptr; }
    Response takeResponse() { return std::move(*m_response); }
    TransportError takeError() { return std::move(*m_error); }

private:
    std::unique_ptr<Response> m_response;
    std::unique_ptr<TransportError> m_error;
};

// One link of the pipeline. The three phases run in list order. An outcome decided by link i (an
// answer or a failure) goes through the matching phase of the links after i only: a request
// refused by link i is never sent, and only the later links see its failure. An exception thrown
// by a phase counts as a rejection of kind "unknown".
// The argument stays valid until the phase's task ends.
class Interceptor {
public:
    // How a link takes a phase: not at all (the pipeline passes it by), by a plain call (it has
    // nothing to await there, so no task is made) or by a task.
    enum class Takes : unsigned char { none, call, task };
    struct Phases {
        Takes request = Takes::task;
        Takes response = Takes::task;
        Takes error = Takes::task;
    };

    Interceptor() = default;
    explicit Interceptor(Phases phases)
        : m_phases(phases)
    {
    }
    virtual ~Interceptor() = default;
    const Phases& phases() const { return m_phases; }

    // A phase taken by a task; by default, the plain call's result.
    virtual QCoro::Task<InterceptorResult> onRequest(RequestOptions& options);
    virtual QCoro::Task<InterceptorResult> onResponse(Response& response);
    virtual QCoro::Task<InterceptorResult> onError(TransportError& error);
    // A phase taken by a plain call.
    virtual InterceptorResult requestNow(RequestOptions& options);
    virtual InterceptorResult responseNow(Response& response);
    virtual InterceptorResult errorNow(TransportError& error);

private:
    Phases m_phases;
};

} // namespace zantiro
