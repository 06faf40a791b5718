/*
 * Reads the page and size of a list request and cuts that page out of a list already in memory.
 * pageRequestOf returns either the checked values or a ready 400 answer, so the caller must look
 * at which one it holds before calling pageOf.
 */
#include "standin/paging.h"

#include <QJsonArray>

namespace zantiro::standin {

namespace {

std::optional<int> queryNumber(const HttpRequest& request, const QString& key, int fallback, int minimum)
{
    if (!request.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    if (!ok || value < minimum)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<PageRequest, Answer> pageRequestOf(const HttpRequest& request)
{
    const std::optional<int> page = queryNumber(request, QStringLiteral("page"), 0, 0);
    // The minimum of 1 protects the division in pageOf.
    const std::optional<int> size = queryNumber(request, QStringLiteral("size"), 20, 1);
    if (!page || !size)
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Les paramètres page et size doivent être des entiers positifs."),
            QStringLiteral("VALIDATION_ERROR"), request.rawPath);
    return PageRequest { *page, *size };
}

QJsonObject pageOf(const QList<QJsonObject>& records, const PageRequest& request)
{
    const qint64 total = records.size();
    QJsonArray content;
    const qint64 first = qint64(request.page) * request.size;
    // An index past the list is never read: page 3 of size 10 over 25 records starts at 30 and
    // yields no content, while totalPages is still (25 + 9) / 10 = 3.
    for (qint64 i = first; i < qMin<qint64>(first + request.size, total); ++i)
        content.append(records[i]);
    return QJsonObject {
        { QStringLiteral("content"), content },
        { QStringLiteral("totalPages"), (total + request.size - 1) / request.size },
        { QStringLiteral("totalElements"), total },
        { QStringLiteral("number"), request.page },
        { QStringLiteral("size"), request.size },
    };
}

} // namespace zantiro::standin
