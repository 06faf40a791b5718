#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"

#include <QJsonObject>
#include <QList>

#include <optional>
#include <variant>

namespace zantiro::standin {

// The "page" (from 0, default 0) and "size" (from 1, default 20) of a list request.
struct PageRequest {
    int page = 0;
    int size = 20;
};

// The page asked for, or the 400 answer when either value is not a whole number in range.
std::variant<PageRequest, Answer> pageRequestOf(const HttpRequest& request);

// One page of the records, with the counts a page answer carries.
QJsonObject pageOf(const QList<QJsonObject>& records, const PageRequest& request);

} // namespace zantiro::standin
