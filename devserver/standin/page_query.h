#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The "page" (from 0, default 0) and "size" (from 1, default 20) of a paged request.
struct PageQuery {
    int page = 0;
    int size = 20;
};

// None when either is not a whole number in its range.
std::optional<PageQuery> pageQueryOf(const HttpRequest& request);
// The 400 answered for a bad page query.
Answer badPageQuery(const HttpRequest& request);

// One page of `total` records, the record at index i given by `recordAt`, as the list endpoints
// answer it ("content", "totalPages", "totalElements", "number", "size").
QJsonObject pageJson(
    const PageQuery& query, qsizetype total, const std::function<QJsonValue(qsizetype)>& recordAt);
// The same page as a 200 answer.
Answer pageAnswer(
    const PageQuery& query, qsizetype total, const std::function<QJsonValue(qsizetype)>& recordAt);

} // namespace zantiro::standin
