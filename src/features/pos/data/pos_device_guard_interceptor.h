#pragma once

#include "core/network/api_error.h"
#include "core/network/interceptor.h"

namespace zantiro {

class Preferences;

// Refuses, without sending them, the till requests the server would reject because this computer
// is not paired with a store. The refusal carries an ApiError (status 400) that reaches the caller
// unchanged.
class PosDeviceGuardInterceptor final : public Interceptor {
public:
    static inline const QString kContextMissing = QStringLiteral("POS_DEVICE_CONTEXT_MISSING");
    static inline const QString kStoreMissing = QStringLiteral("POS_STORE_MISSING");
    static inline const QString kReadError = QStringLiteral("POS_DEVICE_CONTEXT_READ_ERROR");

    explicit PosDeviceGuardInterceptor(Preferences& preferences);
    InterceptorResult requestNow(RequestOptions& options) override;

    static bool _isGuarded(const QString& uriPath);
    static bool _mayBeGuarded(const RequestOptions& options);
    static bool _storeNotRequired(const QString& uriPath);
    static QString detailFor(const QString& code);

private:
    static InterceptorResult _rejectWithApiError(
        const RequestOptions& options, const ApiError& error, TransportErrorKind kind);

    Preferences& m_preferences;
};

} // namespace zantiro
