#pragma once

#include "standin/answer.h"
#include "standin/books/article_book.h"
#include "standin/demo_data.h"
#include "standin/http_request.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The company of the signed-in user; empty without a session.
inline QString tenantOf(const HttpRequest& request)
{
    return request.session ? request.session->tenant : QString();
}

inline bool isDemo(const HttpRequest& request)
{
    return request.session && request.session->tenant == demo::companyCode;
}

inline Catalogue& catalogueOf(StandinServer& server, const HttpRequest& request)
{
    return server.book<ArticleBook>().catalogue(tenantOf(request));
}

// The "id" of the path, or none when it is not a whole number.
inline std::optional<qint64> pathId(const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// A whole number of the query, not negative; `fallback` otherwise.
inline int intQuery(const HttpRequest& request, const QString& key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    return ok && value >= 0 ? value : fallback;
}

inline Answer badRequest(const HttpRequest& request, const QString& detail, const QString& code)
{
    return Answer::problem(400, QStringLiteral("Bad Request"), detail, code, request.rawPath);
}

inline Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return badRequest(request, detail, QStringLiteral("VALIDATION_ERROR"));
}

inline Answer notFound(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        404, QStringLiteral("Not Found"), detail, QStringLiteral("NOT_FOUND"), request.rawPath);
}

// The records as a bare JSON array.
inline Answer listAnswer(const QList<QJsonObject>& records)
{
    QJsonArray array;
    for (const QJsonObject& record : records)
        array.append(record);
    return Answer::json(200, array);
}

} // namespace zantiro::standin
