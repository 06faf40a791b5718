#include "features/pos/data/pos_device_headers_interceptor.h"

#include "core/platform/preferences.h"

#include <exception>

namespace zantiro {

PosDeviceHeadersInterceptor::PosDeviceHeadersInterceptor(Preferences& preferences)
    : m_preferences(preferences)
{
}

QCoro::Task<InterceptorResult> PosDeviceHeadersInterceptor::onRequest(RequestOptions& options)
{
    if (!options.targetsBaseOrigin())
        co_return InterceptorResult::next();
    // An unreadable store only means fewer headers: the server decides.
    try {
        const std::optional<QString> device = m_preferences.getString(kDeviceUuidKey);
        if (device && !device->trimmed().isEmpty())
            options.headers.set(QByteArrayLiteral("X-Device-Uuid"), device->toUtf8());
        if (const std::optional<qint64> store = m_preferences.getInt(kStoreIdKey))
            options.headers.set(QByteArrayLiteral("X-Store-Id"), QByteArray::number(*store));
    } catch (const std::exception&) {
    }
    co_return InterceptorResult::next();
}

} // namespace zantiro
