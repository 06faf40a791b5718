#pragma once

#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, over a manual clock.
struct ClientFixture : AppFixture {
    ClientFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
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
