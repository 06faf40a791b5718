/*
 * Small helpers the real estate routes share: they turn path text into usable ids, build problem
 * answers in one shape, and strip a prospect of its inner members before it is sent.
 */
#pragma once

#include "standin/answer.h"
#include "standin/books/book_helpers.h"
#include "standin/http_request.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zantiro::standin {

inline const QString kRealEstateRoot = QStringLiteral("/api/real-estate");

// A positive whole number, or none.
inline std::optional<qint64> positiveId(const QString& text)
{
    bool ok = false;
    // Text that is empty, not a number or too large for 64 bits clears ok. So "12" gives 12, while
    // "", "12a", "0" and "-3" give none.
    const qint64 id = text.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

inline std::optional<qint64> positivePathId(const HttpRequest& request, const char* name)
{
    return positiveId(request.pathParams.value(QString::fromLatin1(name)));
}

inline Answer realEstateProblem(
    const HttpRequest& request, int status, const QString& detail, const char* code)
{
    // A status missing from this table is still answered, but with an empty title.
    static const QHash<int, QString> titles { { 400, QStringLiteral("Bad Request") },
        { 403, QStringLiteral("Forbidden") }, { 404, QStringLiteral("Not Found") },
        { 409, QStringLiteral("Conflict") } };
    return Answer::problem(status, titles.value(status), detail, QString::fromLatin1(code), request.rawPath);
}

// "`what` introuvable.", as a 404.
inline Answer realEstateNotFound(const HttpRequest& request, const QString& what)
{
    return realEstateProblem(request, 404, what + QStringLiteral(" introuvable."), "NOT_FOUND");
}

// The record as answered: its history stays in the book.
inline QJsonObject prospectOut(QJsonObject prospect)
{
    // The prospect is taken by value, so the removals touch only the answer's copy.
    for (const char* inner : { "statusMoves", "firstStatus", "requirement", "activities" })
        prospect.remove(key(inner));
    return prospect;
}

} // namespace zantiro::standin
