/*
 * Adds the stored device id and store to requests as headers, and lets the request continue in
 * every case. The two headers are independent: a till with an id but no store sends the first
 * alone.
 */
#include "features/pos/data/pos_device_headers_interceptor.h"

#include "core/platform/preferences.h"

#include <exception>

namespace zantiro {

PosDeviceHeadersInterceptor::PosDeviceHeadersInterceptor(Preferences& preferences)
    : Interceptor(Phases { .request = Takes::call, .response = Takes::none, .error = Takes::none })
    , m_preferences(preferences)
{
}

InterceptorResult PosDeviceHeadersInterceptor::requestNow(RequestOptions& options)
{
    // A request to another origin leaves without the till's identity.
    if (!options.targetsBaseOrigin())
        return InterceptorResult::next();
    // An unreadable store only means fewer headers: the server decides.
    try {
        const std::optional<QString> device = m_preferences.getString(kDeviceUuidKey);
        // Trimming serves the test only; the id is sent as stored.
        if (device && !device->trimmed().isEmpty())
            options.headers.set(QByteArrayLiteral("X-Device-Uuid"), device->toUtf8());
        if (const std::optional<qint64> store = m_preferences.getInt(kStoreIdKey))
            options.headers.set(QByteArrayLiteral("X-Store-Id"), QByteArray::number(*store));
    } catch (const std::exception&) {
    }
    return InterceptorResult::next();
}

} // namespace zantiro
