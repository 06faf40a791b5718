#pragma once

#include "core/network/transport.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace zantiro {

// The real transport, on one QNetworkAccessManager. Connect and receive time-outs are our own
// timers, so each failure gets its kind. It keeps no cookies and follows up to five redirects
// itself, those RedirectPolicy allows, dropping the credential headers when a redirect leaves the
// origin. An answer over the request's maxResponseBytes fails without being read whole.
class NetworkTransport final : public Transport {
public:
    static constexpr int kMaxRedirects = 5;

    NetworkTransport();
    ~NetworkTransport() override;

    QCoro::Task<TransportReply> send(const RequestOptions& options) override;

    QNetworkAccessManager& manager() { return *m_manager; }

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace zantiro
