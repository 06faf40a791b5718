/*
 * Checks the stored device id and store before a till request goes out, and rejects the request
 * when they are missing. requestNow runs a cheap text test, then matches the parsed path, and only
 * then reads the preferences, so unrelated requests cost little. A refusal is shaped like a server
 * answer with status 400 and also carries the ApiError itself. Nothing is cached: the preferences
 * are read anew for each guarded request.
 */
#include "features/pos/data/pos_device_guard_interceptor.h"

#include "core/platform/preferences.h"
#include "features/pos/data/pos_device_headers_interceptor.h"

#include <QJsonObject>

#include <exception>

namespace zantiro {

PosDeviceGuardInterceptor::PosDeviceGuardInterceptor(Preferences& preferences)
    : Interceptor(Phases { .request = Takes::call, .response = Takes::none, .error = Takes::none })
    , m_preferences(preferences)
{
}

bool PosDeviceGuardInterceptor::_isGuarded(const QString& uriPath)
{
    // The texts match anywhere in the path, so "/api/shopping-cart/12" is guarded whatever comes
    // before it. A new entry must contain "cash" or "shopping-cart", or _mayBeGuarded has to learn
    // its word too; otherwise the early test lets it through unseen.
    for (QLatin1StringView guarded :
        { QLatin1StringView("/pos/api/me/cash"), QLatin1StringView("/api/shopping-cart"),
            QLatin1StringView("/pos/api/me/shopping-cart"), QLatin1StringView("/pos/api/cash-registers") }) {
        if (uriPath.contains(guarded))
            return true;
    }
    return false;
}

bool PosDeviceGuardInterceptor::_storeNotRequired(const QString& uriPath)
{
    return uriPath.contains(QLatin1StringView("/pos/api/cash-registers"));
}

QString PosDeviceGuardInterceptor::detailFor(const QString& code)
{
    if (code == kContextMissing)
        return QStringLiteral("Configuration POS incomplète (X-Device-Uuid). Veuillez appairer l’appareil.");
    if (code == kStoreMissing)
        return QStringLiteral("Aucun magasin sélectionné (X-Store-Id). Veuillez sélectionner un magasin.");
    // Reached for kReadError and for a code that is neither of the two above.
    return QStringLiteral(
        "Impossible de lire la configuration POS locale. Redémarrez l’application ou réappairez la caisse.");
}

// Whether the address may name a guarded path. Parsing it is a tenth of what the client adds to a
// request: a text without "cash" or "shopping-cart", which every guarded path holds, and without
// an escape that could spell one once decoded (%63ash), cannot be one. Neither word holds a "/", so
// a path beginning with one cannot spell it across its join with the base URL: each is read alone.
bool PosDeviceGuardInterceptor::_mayBeGuarded(const RequestOptions& options)
{
    const auto mayName = [](const QString& text) {
        return text.contains(QLatin1Char('%')) || text.contains(QLatin1StringView("cash"))
            || text.contains(QLatin1StringView("shopping-cart"));
    };
    if (options.isAbsolute())
        return mayName(options.path);
    // Without a leading slash the join itself can complete a word: a base ending in "/ca" and the
    // path "sh/1" spell "cash" only when read together.
    if (!options.path.startsWith(QLatin1Char('/')))
        return mayName(options.baseUrl + options.path);
    return mayName(options.baseUrl) || mayName(options.path);
}

InterceptorResult PosDeviceGuardInterceptor::requestNow(RequestOptions& options)
{
    if (!_mayBeGuarded(options))
        return InterceptorResult::next();
    const QString path = options.uriPath();
    if (!_isGuarded(path))
        return InterceptorResult::next();
    // This flag also lifts the device id test below, so a cash-registers request is refused only
    // when the preferences cannot be read.
    const bool storeRequired = !_storeNotRequired(path);
    const auto refuse = [&](const QString& code, TransportErrorKind kind) {
        return _rejectWithApiError(
            options, ApiError(std::nullopt, std::nullopt, 400, detailFor(code), code, path), kind);
    };

    QString device;
    std::optional<qint64> store;
    try {
        device = m_preferences.getString(PosDeviceHeadersInterceptor::kDeviceUuidKey)
                     .value_or(QString())
                     .trimmed();
        store = m_preferences.getInt(PosDeviceHeadersInterceptor::kStoreIdKey);
    } catch (const std::exception&) {
        // A failed read gets its own code and kind, so the caller can tell it from a till that is
        // not paired.
        return refuse(kReadError, TransportErrorKind::unknown);
    }
    // The id was trimmed above, so one made of spaces counts as missing. It is tested before the
    // store: with both missing, the device is what gets reported.
    if (storeRequired && device.isEmpty())
        return refuse(kContextMissing, TransportErrorKind::badResponse);
    // A stored 0 or negative number counts as no store, the same bound as
    // PosDeviceLocalDatasource::isPaired.
    if (storeRequired && (!store || *store < 1))
        return refuse(kStoreMissing, TransportErrorKind::badResponse);
    return InterceptorResult::next();
}

InterceptorResult PosDeviceGuardInterceptor::_rejectWithApiError(
    const RequestOptions& options, const ApiError& error, TransportErrorKind kind)
{
    // The status is dereferenced without a test, so the error passed in must have one.
    QJsonObject body {
        { QStringLiteral("status"), *error.status() },
        { QStringLiteral("code"), error.code().value_or(QString()) },
        { QStringLiteral("detail"), error.detail().value_or(QString()) },
    };
    if (error.title())
        body.insert(QStringLiteral("title"), *error.title());
    if (error.path())
        body.insert(QStringLiteral("path"), *error.path());

    Response answer;
    answer.requestOptions = options;
    answer.statusCode = *error.status();
    answer.data = ResponseBody(QJsonValue(body));
    answer.realUri = options.uri();
    return InterceptorResult::reject(
        TransportError(kind, error.detail().value_or(QString()), options, std::move(answer), error));
}

} // namespace zantiro
