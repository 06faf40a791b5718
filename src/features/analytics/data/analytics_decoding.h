#pragma once

#include "features/analytics/public/analytics_filter.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::analytics {

// An answer where an object is expected: a text is parsed first; anything but an object reads as
// the empty object, so the model holds its defaults.
QJsonObject decodeMap(const QJsonValue& body);
// An answer where a list is expected: a text is parsed first; anything but a list gives no rows,
// an element that is not an object fails (JsonTypeError).
QList<QJsonObject> decodeList(const QJsonValue& body);
// The filter's parameters, then page 0, the size and the sort when one is given.
AnalyticsQuery pagedQuery(const AnalyticsFilter& filter, int size, const std::optional<QString>& sort);

} // namespace zantiro::analytics
