#include "core/network/performance_interceptor.h"

#include "core/perf/performance_monitor_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>

#include <array>

namespace zantiro {

namespace {

// A random version-4 UUID from the process's seeded generator. QUuid::createUuid() asks the
// system's source, which reads the processor's random instruction: 2.3 µs a request here, a
// fiftieth of a whole GET, for an id that only names a failed request in the log.
QString requestUuid()
{
    std::array<quint32, 4> words {};
    QRandomGenerator::global()->fillRange(words.data(), qsizetype(words.size()));
    QByteArray bytes(reinterpret_cast<const char*>(words.data()), 16);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40); // version 4
    bytes[8] = char((bytes[8] & 0x3f) | 0x80); // the RFC 4122 variant
    return QUuid::fromRfc4122(bytes).toString(QUuid::WithoutBraces);
}

} // namespace

PerformanceInterceptor::PerformanceInterceptor(
    PerformanceMonitorService& monitor, UuidGenerator uuid, MsClock nowMs)
    : Interceptor(Phases { .request = Takes::call, .response = Takes::call, .error = Takes::call })
    , m_monitor(monitor)
    , m_uuid(uuid ? std::move(uuid) : requestUuid)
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
