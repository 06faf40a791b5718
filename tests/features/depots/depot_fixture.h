#pragma once

#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, over a manual clock.
struct DepotFixture : AppFixture {
    DepotFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }

    QList<standin::HttpRequest> searches() const
    {
        return server.requestsTo(QStringLiteral("/api/warehouses/search"), "POST");
    }
};

// A search answer holding these warehouses as one page.
inline QJsonObject warehousePage(const QJsonArray& warehouses, int totalPages = 1, int number = 0)
{
    return QJsonObject { { "content", warehouses }, { "totalPages", totalPages },
        { "totalElements", warehouses.size() }, { "number", number } };
}

inline QJsonObject warehouse(int id, const QString& name, bool active, const QString& code = {})
{
    QJsonObject w { { "id", id }, { "name", name }, { "active", active }, { "central", false } };
    if (!code.isEmpty())
        w.insert("code", code);
    return w;
}

} // namespace zantiro::test
