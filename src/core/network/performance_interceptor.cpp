#include "core/network/performance_interceptor.h"

#include "core/perf/performance_monitor_service.h"

#include <QDateTime>
#include <QUuid>

namespace zantiro {

PerformanceInterceptor::PerformanceInterceptor(
    PerformanceMonitorService& monitor, UuidGenerator uuid, MsClock nowMs)
    : Interceptor(Phases { .request = Takes::call, .response = Takes::call, .error = Takes::call })
    , m_monitor(monitor)
    , m_uuid(uuid ? std::move(uuid) : [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); })
    , m_nowMs(nowMs ? std::move(nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

qint64 PerformanceInterceptor::elapsedMs(const RequestOptions& options) const
{
    const auto start = options.extra.constFind(kStartMsKey);
    if (start == options.extra.cend())
        return 0;
    return m_nowMs() - start->toLongLong();
}

InterceptorResult PerformanceInterceptor::requestNow(RequestOptions& options)
{
    options.extra.insert(kStartMsKey, m_nowMs());
    options.extra.insert(kRequestIdKey, m_uuid());
    return InterceptorResult::next();
}

InterceptorResult PerformanceInterceptor::responseNow(Response& response)
{
    m_monitor.recordHttpDuration(elapsedMs(response.requestOptions), response.requestOptions.perfAction);
    return InterceptorResult::next();
}

InterceptorResult PerformanceInterceptor::errorNow(TransportError& error)
{
    const RequestOptions& options = error.requestOptions();
    const auto id = options.extra.constFind(kRequestIdKey);
    const QString requestId = id == options.extra.cend() ? QStringLiteral("unknown") : id->toString();
    const PerfStatus status = isTimeout(error.kind()) ? PerfStatus::timeout : PerfStatus::error;
    // The caller's path (a full URL when one was given), with secrets masked: the log is read by support.
    m_monitor.recordHttpError(kindName(error.kind()), elapsedMs(options), redactedPath(options.path),
        requestId, status, options.perfAction);
    return InterceptorResult::next();
}

} // namespace zantiro
