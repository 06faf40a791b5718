#pragma once

#include "core/network/interceptor.h"

#include <QString>

#include <functional>

namespace zantiro {

class PerformanceMonitorService;

// Times every request: a success adds its time to the tracked action that made it, a failure is
// logged as an HTTP error. Last in the chain, so the time of a request that went through the
// re-login dialog includes the dialog.
class PerformanceInterceptor final : public Interceptor {
public:
    static inline const QString kStartMsKey = QStringLiteral("zantiro_perf_start_ms");
    static inline const QString kRequestIdKey = QStringLiteral("zantiro_perf_request_id");

    using UuidGenerator = std::function<QString()>;
    using MsClock = std::function<qint64()>; // milliseconds since 1970-01-01 UTC

    // Empty generators: random UUIDs and the system clock.
    PerformanceInterceptor(PerformanceMonitorService& monitor, UuidGenerator uuid = {}, MsClock nowMs = {});

    InterceptorResult requestNow(RequestOptions& options) override;
    InterceptorResult responseNow(Response& response) override;
    InterceptorResult errorNow(TransportError& error) override;

private:
    qint64 elapsedMs(const RequestOptions& options) const;

    PerformanceMonitorService& m_monitor;
    UuidGenerator m_uuid;
    MsClock m_nowMs;
};

} // namespace zantiro
