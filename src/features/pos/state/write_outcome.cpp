#include "features/pos/state/write_outcome.h"

#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/key_bindings.h"
#include "core/network/transport_error.h"
#include "core/util/json_read.h"
#include "features/pos/data/shopping_cart_error.h"

#include <QRegularExpression>

namespace zantiro {

namespace {

const QString kUnreadable = QStringLiteral("Réponse du serveur illisible");

WriteOutcome unknown(const QString& cause) { return { WriteOutcome::Kind::unknown, cause, std::nullopt }; }

bool saysAlreadyValidated(const ApiError& error)
{
    static const QRegularExpression words(
        QStringLiteral("d[ée]j[àa]\\s+(?:été\\s+)?valid|already\\s+validated"),
        QRegularExpression::CaseInsensitiveOption);
    if (error.code() && error.code()->contains(QLatin1String("ALREADY_VALIDATED"), Qt::CaseInsensitive))
        return true;
    return words.match(error.detail().value_or(QString())).hasMatch()
        || words.match(error.title().value_or(QString())).hasMatch();
}

// "Ce panier a déjà été validé (vente 12)", "already validated (sale #12)".
std::optional<qint64> namedSale(const ApiError& error)
{
    static const QRegularExpression sale(
        QStringLiteral("(?:vente|sale)\\s*(?:n[°o]\\.?\\s*|#\\s*)?(\\d{1,18})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const std::optional<QString>& text : { error.detail(), error.title() }) {
        const QRegularExpressionMatch match = sale.match(text.value_or(QString()));
        if (match.hasMatch())
            return match.captured(1).toLongLong();
    }
    return std::nullopt;
}

WriteOutcome ofAnswer(const ApiError& error, int status)
{
    // The key's first request is still being carried out, or the key went with another request:
    // neither says what the server holds, and the retry goes under the same key.
    if (error.code() == kKeyInProgressCode)
        return unknown(QStringLiteral("Le serveur traite encore la demande précédente"));
    if (error.code() == kKeyReusedCode)
        return unknown(QStringLiteral("La demande précédente n'est pas encore confirmée"));
    if (status == 409 && saysAlreadyValidated(error))
        return { WriteOutcome::Kind::alreadyValidated, QString(), namedSale(error) };
    // Timed out or too busy: no refusal of the sale, which the server may still carry out.
    if (status == 408 || status == 429)
        return unknown(QStringLiteral("Le serveur est trop occupé pour répondre"));
    if (status >= 400 && status < 500)
        return {};
    if (status >= 500) {
        // The server's own words when it gave some; a status code means nothing to a cashier.
        QString detail = error.detail().value_or(QString()).trimmed();
        while (detail.endsWith(QLatin1Char('.')))
            detail.chop(1);
        return unknown(
            detail.isEmpty() ? QStringLiteral("Le serveur n'a pas pu traiter la demande") : detail);
    }
    if (status > 0)
        return unknown(kUnreadable); // a success, or something else, that could not be read
    const QString code = error.code().value_or(QString());
    if (code == kindName(TransportErrorKind::connectionTimeout)
        || code == kindName(TransportErrorKind::sendTimeout)
        || code == kindName(TransportErrorKind::receiveTimeout))
        return unknown(QStringLiteral("Le serveur n'a pas répondu à temps"));
    if (code == kindName(TransportErrorKind::badResponse))
        return unknown(kUnreadable);
    return unknown(QStringLiteral("La connexion au serveur a été coupée avant sa réponse"));
}

} // namespace

bool isRegisterMismatch(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error.code() == QStringLiteral("POS_REGISTER_MISMATCH");
    } catch (const std::exception&) {
        return false;
    }
}

QString posErrorWords(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        if (error.code() == QStringLiteral("POS_REGISTER_MISMATCH")) {
            const QString detail = error.detail().value_or(QString()).trimmed();
            return detail.isEmpty()
                ? QStringLiteral("Ce panier est celui d'une autre caisse que celle de cet ordinateur.")
                : detail;
        }
        return failureWords(error);
    } catch (const std::exception& other) {
        return failureWords(other);
    }
}

WriteOutcome WriteOutcome::of(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ShoppingCartError& error) {
        // The problem body may leave its status out: the HTTP one decides.
        return ofAnswer(error, error.httpStatus() > 0 ? error.httpStatus() : error.status().value_or(0));
    } catch (const ApiError& error) {
        return ofAnswer(error, error.status().value_or(0));
    } catch (const JsonTypeError&) {
        return unknown(kUnreadable);
    } catch (const ValidationTimeout&) {
        return unknown(QStringLiteral("Le serveur n'a pas répondu à temps"));
    } catch (const std::exception&) {
        return {}; // refused here, before anything was sent
    }
}

} // namespace zantiro
