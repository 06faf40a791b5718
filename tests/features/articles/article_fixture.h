#pragma once

#include "support/app_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::test {

// The app's fixture signed in as the demo administrator, over a manual clock.
struct ArticleFixture : AppFixture {
    ArticleFixture()
        : AppFixture({ .manualClock = true })
    {
        storeDemoAdminToken();
    }

    QList<standin::HttpRequest> requests(const QString& path, QByteArrayView method = {}) const
    {
        return server.requestsTo(path, method);
    }
};

// A product as a search answer lists it.
inline QJsonObject productJson(int id, const QString& name = QStringLiteral("Article"))
{
    return QJsonObject { { "id", id }, { "code", QStringLiteral("ART%1").arg(id) }, { "name", name } };
}

} // namespace zantiro::test
