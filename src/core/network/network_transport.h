#pragma once

#include "core/network/transport.h"

#include <QPointer>

#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
QT_END_NAMESPACE

namespace zantiro {

class ResponseStream;

// The real transport, on one QNetworkAccessManager. Connect and receive time-outs are our own
// timers, so each failure gets its kind. It keeps no cookies and follows up to five redirects
// itself, those RedirectPolicy allows, dropping the credential headers when a redirect leaves the
// origin. An answer over the request's maxResponseBytes fails without being read whole. A reply
// never outlives the manager: streams still open when the transport goes are closed, without a signal.
class NetworkTransport final : public Transport {
public:
    static constexpr int kMaxRedirects = 5;

    NetworkTransport();
    ~NetworkTransport() override;

    QCoro::Task<TransportReply> send(const RequestOptions& options) override;

    // Made by the first request: the sign-in window asks nothing of the network.
    QNetworkAccessManager& manager();

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::vector<QPointer<ResponseStream>> m_streams; // handed out; each owns its reply
};

} // namespace zantiro
