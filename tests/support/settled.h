#pragma once

// "Nothing more happens" with requests the stand-in holds: the event loop ran dry (ran_dry.h) and
// every request the client sent by then was answered, but the held ones.

#include "core/network/dio_client.h"
#include "core/network/network_transport.h"
#include "support/http_fixture.h"
#include "support/ran_dry.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QTest>
#include <QtDebug>

#include <algorithm>

namespace zantiro::test {

// The client's requests that went out and are not answered yet; an event stream that opened is
// no longer one of them.
inline int requestsInFlight(DioClient& client)
{
    auto* transport = dynamic_cast<NetworkTransport*>(&client.dio().transport());
    if (!transport)
        qFatal("requestsInFlight: the client does not send through the network transport");
    const QList<QNetworkReply*> replies = transport->manager().findChildren<QNetworkReply*>();
    return int(std::ranges::count_if(replies, [](const QNetworkReply* r) { return !r->isFinished(); }));
}

// Waits until the event loop ran dry with no more than `held` of the client's requests in flight
// (those the stand-in is told to keep unanswered): every request the app sent by then reached the
// stand-in, is in its log, and all but the held ones were answered, along with whatever their
// answers set off. A request the app should not have sent is then in the log, and a held one
// that should not have gone keeps this waiting until it gives up and returns false.
inline bool requestsSettled(HttpFixture& f, int held = 0, int timeoutMs = 10'000)
{
    const bool settled
        = QTest::qWaitFor([&] { return runUntilDry() && requestsInFlight(*f.client) <= held; }, timeoutMs);
    if (!settled) {
        auto& transport = static_cast<NetworkTransport&>(f.client->dio().transport());
        for (const QNetworkReply* reply : transport.manager().findChildren<QNetworkReply*>())
            if (!reply->isFinished())
                qWarning() << "still in flight:" << reply->operation() << reply->url().path();
    }
    return settled;
}

} // namespace zantiro::test
