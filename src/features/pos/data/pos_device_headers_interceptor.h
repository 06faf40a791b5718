#pragma once

#include "core/network/interceptor.h"

namespace zantiro {

class Preferences;

// The till's identity ("X-Device-Uuid", "X-Store-Id") on every request to the base URL's origin.
class PosDeviceHeadersInterceptor final : public Interceptor {
public:
    static inline const QString kDeviceUuidKey = QStringLiteral("pos.device_uuid");
    static inline const QString kStoreIdKey = QStringLiteral("pos.store_id");

    explicit PosDeviceHeadersInterceptor(Preferences& preferences);
    InterceptorResult requestNow(RequestOptions& options) override;

private:
    Preferences& m_preferences;
};

} // namespace zantiro
