#include "core/network/write_intent.h"

#include "core/network/api_error.h"
#include "core/network/dio_client.h"
#include "core/network/key_bindings.h"
#include "core/network/request_options.h"
#include "core/network/transport_error.h"
#include "core/util/json_read.h"

#include <QRegularExpression>
#include <QUuid>

namespace zantiro {

IdempotencyKey IdempotencyKey::fresh() { return { QUuid::createUuid().toString(QUuid::WithoutBraces) }; }

void IdempotencyKey::applyTo(HttpOptions& options) const
{
    if (!isEmpty())
        options.headers.set(kIdempotencyKeyHeader.toByteArray(), value.toUtf8());
}

namespace {

// The server's ways of saying that what was asked is done already: "Cette vente est déjà
// validée", "Ce BE est déjà annulé", "Seul un brouillon peut être modifié", "Seul un BE en
// brouillon peut être modifié". "existe déjà" and "déjà utilisé" are refusals of another record.
bool saysAlreadyDone(const QString& words)
{
    static const QRegularExpression done(
        QStringLiteral("\\bd[ée]j[àa]\\s+(?:été\\s+)?(?:valid|annul|pay|r[ée]gl|"
                       "enregistr|trait|confirm|re[çc]u|cl[ôo]tur|factur|"
                       "transform|convert|livr|associ|appair|post|"
                       "comptabilis|r[ée]ceptionn|sold|encaiss|appliqu|"
                       "d[ée]marr|termin|lanc|ouvert|ferm)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression onlyDrafts(
        QStringLiteral("\\bseule?s?\\s+(?:un|une|les|des)\\b.*\\bbrouillon"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return done.match(words).hasMatch() || onlyDrafts.match(words).hasMatch();
}

// "déjà associé à un autre article", "déjà ouverte par un autre caissier": another record's doing.
bool namesAnother(const QString& words)
{
    static const QRegularExpression another(QStringLiteral("\\b(?:un|une|d')\\s*autres?\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return another.match(words).hasMatch();
}

// A code that names another record or a state that is not this write's doing.
bool codeNamesAnother(const QString& code)
{
    for (const char* part : { "TAKEN", "IN_USE", "DUPLICATE", "USED", "HAS_", "MISMATCH", "OTHER" }) {
        if (code.contains(QLatin1StringView(part), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

WriteFailure ofRefusal(const ApiError& error)
{
    const QString code = error.code().value_or(QString());
    if (!code.isEmpty()) {
        if (codeNamesAnother(code))
            return WriteFailure::refused;
        if (code.contains(QLatin1String("ALREADY"), Qt::CaseInsensitive))
            return WriteFailure::alreadyDone;
    }
    for (const std::optional<QString>& text : { error.detail(), error.title() }) {
        const QString words = text.value_or(QString());
        if (namesAnother(words))
            return WriteFailure::refused;
        if (saysAlreadyDone(words))
            return WriteFailure::alreadyDone;
    }
    return error.status() == 409 ? WriteFailure::alreadyDone : WriteFailure::refused;
}

bool isTransportCode(const std::optional<QString>& code)
{
    if (!code)
        return false;
    for (const TransportErrorKind kind :
        { TransportErrorKind::connectionTimeout, TransportErrorKind::sendTimeout,
            TransportErrorKind::receiveTimeout, TransportErrorKind::badResponse, TransportErrorKind::cancel,
            TransportErrorKind::connectionError, TransportErrorKind::unknown }) {
        if (*code == kindName(kind))
            return true;
    }
    return false;
}

bool isKeyReuseError(const ApiError& error) { return error.code() == kKeyReusedCode; }

bool isKeyInProgressError(const ApiError& error)
{
    // The earlier name of the same answer.
    return error.status() == 409
        && (error.code() == kKeyInProgressCode
            || error.code() == QLatin1StringView("IDEMPOTENCY_KEY_IN_USE"));
}

WriteFailure ofApiError(const ApiError& error, const RefusalRule& rule)
{
    const int status = error.status().value_or(0);
    if (status == 408 || status == 429 || status >= 500)
        return WriteFailure::unknown;
    // The same key's first attempt is still being carried out, or the key went with another
    // request: either way that request's outcome is not known here.
    if (isKeyInProgressError(error) || isKeyReuseError(error))
        return WriteFailure::unknown;
    if (status >= 400) {
        if (rule) {
            if (const std::optional<WriteFailure> own = rule(error))
                return *own;
        }
        return ofRefusal(error);
    }
    if (status > 0)
        return WriteFailure::unknown; // a success, or a redirect, whose answer could not be taken
    // No answer: a transport failure after the request may have gone out, or a refusal of ours
    // (an interceptor, a check of the page) before anything was sent.
    return isTransportCode(error.code()) ? WriteFailure::unknown : WriteFailure::refused;
}

// The ApiError a failure stands for, when it is one.
std::optional<ApiError> apiErrorOf(const std::exception_ptr& failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error;
    } catch (const TransportError& error) {
        if (error.cause())
            return *error.cause();
        if (error.response())
            return DioClient::_toApiError(nullptr, &error);
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

WriteFailure classifyWriteFailure(const std::exception_ptr& failure, const RefusalRule& rule)
{
    if (!failure)
        return WriteFailure::refused;
    try {
        std::rethrow_exception(failure);
    } catch (const UnconfirmedWrite& unconfirmed) {
        return classifyWriteFailure(unconfirmed.failure, rule);
    } catch (const ApiError& error) {
        return ofApiError(error, rule);
    } catch (const TransportError& error) {
        // A failure of the raw pipeline (an upload): judged as the ApiError it stands for.
        if (error.cause())
            return ofApiError(*error.cause(), rule);
        const ApiError equivalent = DioClient::_toApiError(nullptr, &error);
        return error.response() || error.kind() != TransportErrorKind::unknown ? ofApiError(equivalent, rule)
                                                                               : WriteFailure::refused;
    } catch (const JsonTypeError&) {
        return WriteFailure::unknown; // an answer came and could not be read
    } catch (const EmptyAnswerError&) {
        return WriteFailure::unknown;
    } catch (const std::exception&) {
        return WriteFailure::refused; // refused here, before anything was sent
    } catch (...) {
        throw;
    }
}

bool isKeyReuse(const std::exception_ptr& failure)
{
    const std::optional<ApiError> error = apiErrorOf(failure);
    return error && isKeyReuseError(*error);
}

bool isKeyInProgress(const std::exception_ptr& failure)
{
    const std::optional<ApiError> error = apiErrorOf(failure);
    return error && isKeyInProgressError(*error);
}

bool isCancellation(const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error.code() == kindName(TransportErrorKind::cancel);
    } catch (const TransportError& error) {
        return error.kind() == TransportErrorKind::cancel;
    } catch (...) {
        return false;
    }
}

WriteIntent::WriteIntent()
    : m_state(std::make_shared<State>(State { IdempotencyKey::fresh(), false, nullptr, typeid(void) }))
{
}

IdempotencyKey WriteIntent::key() const { return m_state->key; }

bool WriteIntent::isPending() const { return m_state->pending; }

void WriteIntent::settle(std::optional<WriteFailure> failure)
{
    if (failure == WriteFailure::unknown) {
        m_state->pending = true;
        return;
    }
    renew();
}

void WriteIntent::renew()
{
    m_state->key = IdempotencyKey::fresh();
    m_state->pending = false;
    m_state->bound.reset();
    m_state->boundType = typeid(void);
}

} // namespace zantiro
