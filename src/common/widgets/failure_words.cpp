/*
 * Turns failures carried as exception pointers into French sentences for the user. Each public
 * function rethrows the pointer to learn its type, and the final catch-all keeps unexpected types
 * from escaping. For writes, the wording depends on whether the outcome is known: a known one gets
 * the plain failure words, an unknown one gets a cause followed by an invitation to retry. Causes
 * are built without a final full stop because the sentence around them adds it.
 */
#include "common/widgets/failure_words.h"

#include "common/widgets/snackbar_util.h"
#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/network/transport_error.h"
#include "core/network/write_once.h"
#include "core/util/json_read.h"

namespace zantiro {

namespace {

// The status decides first, and the code counts only when there is none (taken as 0). A 503 thus
// gives the server's detail, a 429 the busy words, and a 404 or a 200 the unreadable answer.
QString causeOf(const ApiError& error)
{
    const int status = error.status().value_or(0);
    if (status >= 500) {
        // The server's own words when it gave some; a status code means nothing to a user.
        QString detail = error.detail().value_or(QString()).trimmed();
        // The caller adds its own full stop, so "Base indisponible.." becomes "Base indisponible".
        // A detail made only of dots ends up empty and gets the default words.
        while (detail.endsWith(QLatin1Char('.')))
            detail.chop(1);
        return detail.isEmpty() ? QStringLiteral("Le serveur n'a pas pu traiter la demande") : detail;
    }
    if (status == 408 || status == 429)
        return QStringLiteral("Le serveur est trop occupé pour répondre");
    if (status > 0)
        return QStringLiteral("La réponse du serveur est illisible");
    // Without a status, the code is compared with the names of the transport failures; an absent
    // or unlisted code falls through to the cut connection.
    const QString code = error.code().value_or(QString());
    if (code == kindName(TransportErrorKind::connectionTimeout)
        || code == kindName(TransportErrorKind::sendTimeout)
        || code == kindName(TransportErrorKind::receiveTimeout))
        return QStringLiteral("Le serveur n'a pas répondu à temps");
    if (code == kindName(TransportErrorKind::badResponse) || code == kindName(TransportErrorKind::unknown))
        return QStringLiteral("La réponse du serveur est illisible");
    if (code == kindName(TransportErrorKind::cancel))
        return QStringLiteral("La requête a été interrompue avant la réponse du serveur");
    return QStringLiteral("La connexion au serveur a été coupée avant sa réponse");
}

} // namespace

// A null pointer throws nothing and goes on to extractMessage(), as do the types not caught by
// name.
QString failureWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("La réponse du serveur est illisible.");
    } catch (const TransportError& failure) {
        // An upload's failure on the raw pipeline: the server's detail, or the failure in words.
        return DioClient::_toApiError(nullptr, &failure).toUserMessage();
    } catch (...) {
    }
    return SnackbarUtil::extractMessage(error);
}

// Gives words only when the answer itself is at fault; nullopt leaves the caller to word other
// failures, and a null pointer.
std::optional<QString> answerFaultWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("La réponse du serveur est illisible.");
    } catch (const ApiError& failure) {
        // Tested before the status, so a refused answer keeps its own message even if its status
        // is a success.
        if (AnswerSizeLimit::refused(failure))
            return failure.toUserMessage();
        // A success the client could not read.
        if (const std::optional<int> status = failure.status(); status && *status >= 200 && *status < 300)
            return QStringLiteral("La réponse du serveur est illisible.");
    } catch (...) {
    }
    return std::nullopt;
}

// A transport failure is first converted to an ApiError, so that both kinds share the rules of
// causeOf().
QString unconfirmedCause(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        return causeOf(failure);
    } catch (const TransportError& failure) {
        return causeOf(DioClient::_toApiError(nullptr, &failure));
    } catch (...) {
    }
    return QStringLiteral("La réponse du serveur est illisible");
}

QString writeFailureWords(const WriteEnd& end, const QString& unconfirmed)
{
    if (end.status != WriteStatus::unknown)
        return failureWords(end.failure);
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside the server's
    // words stays as it is. The text promises that a retry will not repeat the write, so it suits
    // only writes that keep this promise.
    return QStringLiteral("%1. %2 : réessayez, ce ne sera pas fait deux fois.")
        .arg(unconfirmedCause(end.failure), unconfirmed);
}

QString writeFailureWords(const std::exception_ptr& failure, const QString& unconfirmed)
{
    WriteEnd end;
    end.failure = failure;
    // Each class other than unknown becomes refused, which is enough here: the other overload only
    // tests for unknown.
    end.status = classifyWriteFailure(failure) == WriteFailure::unknown ? WriteStatus::unknown
                                                                        : WriteStatus::refused;
    return writeFailureWords(end, unconfirmed);
}

} // namespace zantiro
