/*
 * Reads the page and size of a request and builds the matching page from a callback that supplies
 * records by index. pageQueryOf rejects bad values, for which badPageQuery gives the answer;
 * pageJson relies on a size of at least 1, since it divides by it.
 */
#include "standin/page_query.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

std::optional<int> queryNumber(const HttpRequest& request, const QString& key, int fallback, int minimum)
{
    // Only an absent key gets the fallback; "page=" with no value fails toInt and counts as bad.
    if (!request.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    if (!ok || value < minimum)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<PageQuery> pageQueryOf(const HttpRequest& request)
{
    const std::optional<int> page = queryNumber(request, QStringLiteral("page"), 0, 0);
    const std::optional<int> size = queryNumber(request, QStringLiteral("size"), 20, 1);
    if (!page || !size)
        return std::nullopt;
    return PageQuery { *page, *size };
}

Answer badPageQuery(const HttpRequest& request)
{
    return Answer::problem(400, QStringLiteral("Bad Request"),
        QStringLiteral("Les paramètres page et size doivent être des entiers positifs."),
        QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

QJsonObject pageJson(
    const PageQuery& query, qsizetype total, const std::function<QJsonValue(qsizetype)>& recordAt)
{
    QJsonArray content;
    // Widened before multiplying, because a large page times the size can exceed an int.
    const qint64 first = qint64(query.page) * query.size;
    // With 45 records, page 2 of size 20 asks for indexes 40 to 44, and totalPages is (45 + 19) /
    // 20 = 3. A page past the end has empty content.
    for (qint64 i = first; i < qMin<qint64>(first + query.size, total); ++i)
        content.append(recordAt(i));
    return QJsonObject {
        { QStringLiteral("content"), content },
        { QStringLiteral("totalPages"), qint64((total + query.size - 1) / query.size) },
        { QStringLiteral("totalElements"), qint64(total) },
        { QStringLiteral("number"), query.page },
        { QStringLiteral("size"), query.size },
    };
}

Answer pageAnswer(
    const PageQuery& query, qsizetype total, const std::function<QJsonValue(qsizetype)>& recordAt)
{
    return Answer::json(200, pageJson(query, total, recordAt));
}

} // namespace zantiro::standin
