/*
 * Turns an id into one percent-encoded path segment: "a/b" becomes "a%2Fb".
 */
#include "features/b2b_portal/data/b2b_endpoints.h"

#include "features/b2b_portal/public/api_exception.h"

namespace zantiro::b2b::endpoints {

QString segment(const QString& id)
{
    // Percent-encoding leaves dots as they are, so it would not change these two ids.
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        throw ApiException(0, QStringLiteral("INVALID_ID"), ApiException::defaultMessage(400));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace zantiro::b2b::endpoints
