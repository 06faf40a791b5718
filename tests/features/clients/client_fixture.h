#pragma once

#include "core/network/interceptor.h"
#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <memory>

namespace zantiro::test {

// Counts the client's requests between their sending and their outcome. Last in the chain, so it
// sees every request the transport gets and every outcome once the earlier links have read it.
class InFlightCounter final : public Interceptor {
public:
    QCoro::Task<InterceptorResult> onRequest(RequestOptions& options) override
    {
        ++count;
        options.extra.insert(kCounted, true);
        co_return InterceptorResult::next();
    }
    QCoro::Task<InterceptorResult> onResponse(Response& response) override
    {
        end(response.requestOptions);
        co_return InterceptorResult::next();
    }
    QCoro::Task<InterceptorResult> onError(TransportError& error) override
    {
        end(error.requestOptions());
        co_return InterceptorResult::next();
    }
    int count = 0;

private:
    // A request refused by an interceptor before this one (the till's device guard) never came
    // here on its way out: it is not counted on its way back either.
    static inline const QString kCounted = QStringLiteral("test.inFlightCounted");
    void end(const RequestOptions& options)
    {
        if (options.extra.value(kCounted).toBool())
            --count;
    }
};

// The app's fixture signed in as the demo administrator, over a manual clock. It ends only once
// every request of its client has its outcome: a reply read after the client and its performance
// log are gone would write into freed memory.
struct ClientFixture : AppFixture {
    std::shared_ptr<InFlightCounter> inFlight = std::make_shared<InFlightCounter>();

    ClientFixture()
        : AppFixture({ .manualClock = true })
    {
        client->dio().addInterceptor(inFlight);
        storeDemoAdminToken();
    }
    ~ClientFixture()
    {
        if (!QTest::qWaitFor([this] { return inFlight->count == 0; }))
            qFatal("%d request(s) of the test still in flight", inFlight->count);
    }

    QList<standin::HttpRequest> searches() const
    {
        return server.requestsTo(QStringLiteral("/api/clients/search"), "POST");
    }
    QList<standin::HttpRequest> creditStatusRequests(qint64 id) const
    {
        return server.requestsTo(QStringLiteral("/api/clients/%1/credit-status").arg(id), "GET");
    }
};

// A search answer holding these customers as one page.
inline QJsonObject clientPage(const QJsonArray& clients, int totalPages = 1, int number = 0)
{
    return QJsonObject { { "content", clients }, { "totalPages", totalPages },
        { "totalElements", clients.size() }, { "number", number } };
}

} // namespace zantiro::test
