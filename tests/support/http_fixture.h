#pragma once

#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/platform/secure_store.h"
#include "core/session/session_service.h"
#include "standin/standin_server.h"
#include "support/await_task.h"
#include "support/ran_dry.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zantiro::test {

// A client pointed at a fresh stand-in on loopback, with in-memory stores and its own perf log.
struct HttpFixture {
    standin::StandinServer server;
    InMemoryPreferences preferences;
    InMemorySecureStore secureStore;
    ManualScheduler scheduler;
    PerformanceMonitorService performance { scheduler, scheduler };
    std::unique_ptr<DioClient> client;

    // A feature's own request interceptors, made over the fixture's preferences (the till's, say).
    using Interceptors = std::function<std::vector<std::shared_ptr<Interceptor>>(Preferences&)>;

    explicit HttpFixture(std::chrono::milliseconds receiveTimeout = std::chrono::milliseconds(10'000),
        std::shared_ptr<Transport> transport = nullptr, const Interceptors& interceptors = {})
    {
        if (!server.listen())
            qFatal("stand-in did not start: %s", qPrintable(server.errorString()));
        client = std::make_unique<DioClient>(DioClient::Dependencies {
            .preferences = preferences,
            .secureStore = secureStore,
            .performance = performance,
            .transport = std::move(transport),
            .baseUrl = server.baseUrl().toString(),
            .receiveTimeout = receiveTimeout,
            .interceptors
            = interceptors ? interceptors(preferences) : std::vector<std::shared_ptr<Interceptor>> {},
        });
    }

    QString url(const QString& path) const { return server.url(path).toString(); }
    void storeToken(const QString& token)
    {
        awaitTask(secureStore.write(SessionService::kAccessToken, token));
    }
    bool hasToken() { return awaitTask(secureStore.read(SessionService::kAccessToken)).has_value(); }

    // What the code sent has reached the stand-in, so a request it did not get was not sent, and
    // what the stand-in answered meanwhile has been read: the event loop ran dry, then a request
    // sent through the client after that was answered (one sent before had that time to arrive,
    // an answer given before came first), then the loop ran dry again. False when the probe
    // failed. The stand-in logs the probe ("/dev/probe"), apart from the API's paths.
    bool waitForWhatWasSent()
    {
        if (!runUntilDry())
            return false;
        // The stand-in answers this path at once and keeps it out of its log.
        HttpOptions options;
        options.responseType = ResponseType::bytes;
        try {
            awaitTask(client->dio().get(QStringLiteral("/dev/round-trip"), {}, options));
        } catch (...) {
            return false;
        }
        return runUntilDry();
    }
};

// The ApiError the task fails with; none when it succeeds.
template <class T> std::optional<ApiError> apiErrorOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const ApiError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace zantiro::test
