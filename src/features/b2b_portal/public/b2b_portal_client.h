#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace zantiro {
class HttpPipeline;
class Transport;
} // namespace zantiro

namespace zantiro::b2b {

class B2BTokenProvider;

// The portal's own HTTP client: its base URL, 15 s to connect, 20 s to receive, JSON, 2xx
// answers only (redirects are followed first), and AuthInterceptor as its one interceptor.
inline constexpr std::chrono::milliseconds kPortalConnectTimeout { 15'000 };
inline constexpr std::chrono::milliseconds kPortalReceiveTimeout { 20'000 };

// The portal's API address when the host gives none: a build setting.
QString defaultPortalBaseUrl();

// transport: none for the real network, on a network manager of the client's own.
std::shared_ptr<HttpPipeline> buildPortalClient(const std::optional<QString>& baseUrl,
    std::shared_ptr<B2BTokenProvider> tokenProvider, std::shared_ptr<Transport> transport = nullptr);

// Closes a client made by buildPortalClient: its requests in flight end as cancelled, a refresh's
// retry included, and none of them signs the user out.
void closePortalClient(HttpPipeline& client);

} // namespace zantiro::b2b
