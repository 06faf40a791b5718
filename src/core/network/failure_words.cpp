/*
 * Turns exceptions and the outcome of a write into French text for the user. The failureWords
 * overloads feed one another: an exception_ptr is rethrown to find its type, a TransportError
 * becomes an ApiError through DioClient::_toApiError, and free text is shown only if it passes
 * isUserText, else a general sentence replaces it. writeFailureWords handles writes whose result
 * is unknown, joining a cause from causeOf with the caller's own words. causeOf relies on the code
 * names _toApiError sets, so the two must stay in step.
 */
#include "core/network/failure_words.h"

#include "core/network/answer_size_limit.h"
#include "core/network/dio_client.h"
#include "core/network/key_bindings.h"
#include "core/network/transport_error.h"
#include "core/network/write_once.h"
#include "core/util/json_read.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace zantiro {

namespace {

// Returns a clause without a final stop, because writeFailureWords adds the stop and goes on with
// another sentence. The key codes are tested first, so they win whatever status came with them.
QString causeOf(const ApiError& error)
{
    const int status = error.status().value_or(0);
    if (error.code() == kKeyReusedCode)
        return QStringLiteral("Vos modifications attendent l'issue de l'envoi précédent");
    if (error.code() == kKeyInProgressCode)
        return QStringLiteral("Le serveur traite encore l'envoi précédent");
    if (status >= 500) {
        // The server's own words when it gave some in French; a status code means nothing to a user.
        QString detail = error.detail().value_or(QString()).trimmed();
        // "Caisse injoignable." loses its stop, which the caller adds back. A detail made only of
        // stops ends up empty and gets the general words.
        while (detail.endsWith(QLatin1Char('.')))
            detail.chop(1);
        return detail.isEmpty() || !looksFrench(detail)
            ? QStringLiteral("Le serveur n'a pas pu traiter la demande")
            : detail;
    }
    if (status == 408 || status == 429)
        return QStringLiteral("Le serveur est trop occupé pour répondre");
    // Takes every positive status left, so the code names below are compared only when no status
    // is known. A timeout mapped by _toApiError without an answer has status 0 and reaches them.
    if (status > 0)
        return QStringLiteral("La réponse du serveur est illisible");
    const QString code = error.code().value_or(QString());
    if (code == kindName(TransportErrorKind::connectionTimeout)
        || code == kindName(TransportErrorKind::sendTimeout)
        || code == kindName(TransportErrorKind::receiveTimeout))
        return QStringLiteral("Le serveur n'a pas répondu à temps");
    if (code == kindName(TransportErrorKind::badResponse) || code == kindName(TransportErrorKind::unknown))
        return QStringLiteral("La réponse du serveur est illisible");
    if (code == kindName(TransportErrorKind::cancel))
        return QStringLiteral("La requête a été interrompue avant la réponse du serveur");
    // Covers the remaining transport kinds as well as a missing or unfamiliar code.
    return QStringLiteral("La connexion au serveur a été coupée avant sa réponse");
}

// What a refusal whose words are not French says, by its status.
QString refusalInFrench(const ApiError& error)
{
    // An absent status reads as 0 and, like any status not listed, gets the general refusal after
    // the switch.
    switch (error.status().value_or(0)) {
    case 401:
        return QStringLiteral("La session a expiré : reconnectez-vous puis réessayez.");
    case 403:
        return QStringLiteral("Vous n'avez pas l'autorisation d'effectuer cette action.");
    case 404:
        return QStringLiteral("L'élément demandé est introuvable : actualisez la page.");
    case 409:
        return QStringLiteral("Ce document a été modifié ou déjà traité. Veuillez rafraîchir la page.");
    case 400:
    case 422:
        return QStringLiteral("Le serveur a refusé la demande : vérifiez ce qui est saisi puis réessayez.");
    default:
        break;
    }
    return QStringLiteral(
        "Le serveur a refusé la demande. Réessayez, ou contactez le support si cela se répète.");
}

const QString kGeneric
    = QStringLiteral("Une erreur est survenue. Réessayez, ou contactez le support si cela se répète.");

// A text meant for a developer: a status between brackets, a bare code, a type, an address, a dump.
// (A user's code with an underscore, "RS_1_5", is no mark: a sentence may name one.)
bool looksDiagnostic(const QString& text)
{
    // "[500] Erreur" matches the first mark and "HTTP_ERROR" the second, which needs the whole
    // text to be capitals, digits, underscores or dots. "RS_1_5 est introuvable" matches none. A
    // single word in capitals therefore counts as a code too.
    static const QRegularExpression marks(
        QStringLiteral(R"(^\[\d{3}\]|^[A-Z0-9_.]+$|::|https?:|[{}\\]|\b0x[0-9a-f]|\.(?:cpp|h)\b|\w\(\))"));
    return marks.match(text).hasMatch();
}

bool isUserText(const QString& text)
{
    // The empty test is needed: looksFrench finds no English word in an empty text and answers
    // true.
    return !text.isEmpty() && looksFrench(text) && !looksDiagnostic(text);
}

// Shown as it stands when it is a French sentence for a user; else the general words.
QString userTextOr(const QString& text, const QString& otherwise)
{
    return isUserText(text) ? text : otherwise;
}

QString apiErrorWords(const ApiError& error)
{
    // Tested before the message, so the server's own text for this code is not shown: the user has
    // to learn that the earlier request will be sent again, not the new changes.
    if (error.code() == kKeyReusedCode)
        return QStringLiteral(
            "La demande précédente n'est pas confirmée : réessayez, elle sera renvoyée telle "
            "qu'elle était avant vos modifications.");
    const QString message = error.toUserMessage();
    if (isUserText(message))
        return message;
    // Without words of its own, a French title says more than the status alone ("Caisse injoignable").
    const QString title = error.title().value_or(QString()).trimmed();
    // An absent title is empty here, which isUserText refuses. With status 403, the message
    // "Forbidden" and no title, the user reads the French sentence for 403.
    return userTextOr(title, refusalInFrench(error));
}

// The first of "detail", "message", "title" that is present and not null, when it is a text.
std::optional<QString> jsonMember(const QString& text)
{
    // The first member present decides alone: {"detail": 5, "message": "Montant invalide"} gives
    // none, because detail is not a text, and message is not tried. An empty or blank detail ends
    // the search in the same way.
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    for (const char* key : { "detail", "message", "title" }) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString())
            return std::nullopt;
        const QString member = value.toString().trimmed();
        return member.isEmpty() ? std::nullopt : std::optional<QString>(member);
    }
    return std::nullopt;
}

} // namespace

// Counts known English and French words, and lets one accented letter settle the matter. "Invalid
// request" scores 2 to 0 for English and is refused; "Le montant est invalide" scores 4 for
// French.
bool looksFrench(const QString& text)
{
    // Tokens are lowercased and compared whole, so entries must be single lowercase words.
    // "invalid" here does not match the French "invalide".
    static const QSet<QString> english { QStringLiteral("the"), QStringLiteral("is"), QStringLiteral("are"),
        QStringLiteral("was"), QStringLiteral("were"), QStringLiteral("not"), QStringLiteral("with"),
        QStringLiteral("for"), QStringLiteral("and"), QStringLiteral("of"), QStringLiteral("to"),
        QStringLiteral("this"), QStringLiteral("that"), QStringLiteral("already"), QStringLiteral("must"),
        QStringLiteral("cannot"), QStringLiteral("invalid"), QStringLiteral("request"),
        QStringLiteral("required"), QStringLiteral("found"), QStringLiteral("key"), QStringLiteral("field"),
        QStringLiteral("should"), QStringLiteral("be"), QStringLiteral("has"), QStringLiteral("have"),
        QStringLiteral("been"), QStringLiteral("failed"), QStringLiteral("error"), QStringLiteral("exists"),
        QStringLiteral("missing"), QStringLiteral("please"), QStringLiteral("your"), QStringLiteral("an"),
        QStringLiteral("bad"), QStringLiteral("conflict"), QStringLiteral("internal"),
        QStringLiteral("server"), QStringLiteral("unauthorized"), QStringLiteral("forbidden"),
        QStringLiteral("unprocessable"), QStringLiteral("entity"), QStringLiteral("content"),
        QStringLiteral("idempotency"), QStringLiteral("different"), QStringLiteral("payload"),
        QStringLiteral("reused"), QStringLiteral("used"), QStringLiteral("denied"), QStringLiteral("access"),
        QStringLiteral("does"), QStringLiteral("exist"), QStringLiteral("unknown"), QStringLiteral("disk"),
        QStringLiteral("full"), QStringLiteral("unable"), QStringLiteral("timeout"), QStringLiteral("timed"),
        QStringLiteral("out"), QStringLiteral("connection"), QStringLiteral("refused"), QStringLiteral("no"),
        QStringLiteral("such"), QStringLiteral("directory"), QStringLiteral("memory"),
        QStringLiteral("operation"), QStringLiteral("argument"), QStringLiteral("host"),
        QStringLiteral("network"), QStringLiteral("unreachable"), QStringLiteral("peer"),
        QStringLiteral("could"), QStringLiteral("printer"), QStringLiteral("configured") };
    // Words are split at apostrophes, so "l'envoi" gives "l" and "envoi"; this is why single
    // letters and "qu" are listed. A word present in both sets would count as French, since this
    // one is looked up first.
    static const QSet<QString> french { QStringLiteral("le"), QStringLiteral("la"), QStringLiteral("les"),
        QStringLiteral("de"), QStringLiteral("des"), QStringLiteral("du"), QStringLiteral("un"),
        QStringLiteral("une"), QStringLiteral("est"), QStringLiteral("et"), QStringLiteral("pas"),
        QStringLiteral("ne"), QStringLiteral("pour"), QStringLiteral("avec"), QStringLiteral("cette"),
        QStringLiteral("ce"), QStringLiteral("ces"), QStringLiteral("dans"), QStringLiteral("sur"),
        QStringLiteral("vous"), QStringLiteral("votre"), QStringLiteral("au"), QStringLiteral("aux"),
        QStringLiteral("qui"), QStringLiteral("que"), QStringLiteral("n"), QStringLiteral("l"),
        QStringLiteral("d"), QStringLiteral("qu"), QStringLiteral("s"), QStringLiteral("ou"),
        QStringLiteral("il"), QStringLiteral("elle"), QStringLiteral("son"), QStringLiteral("sa"),
        QStringLiteral("ses"), QStringLiteral("par"), QStringLiteral("plus"), QStringLiteral("introuvable"),
        QStringLiteral("invalide"), QStringLiteral("obligatoire"), QStringLiteral("montant"),
        QStringLiteral("requis"), QStringLiteral("requise") };
    int englishWords = 0;
    int frenchWords = 0;
    // A word is a run of letters, so digits, underscores and punctuation only separate words.
    static const QRegularExpression word(
        QStringLiteral("[\\p{L}]+"), QRegularExpression::UseUnicodePropertiesOption);
    for (QRegularExpressionMatchIterator it = word.globalMatch(text); it.hasNext();) {
        const QString token = it.next().captured().toLower();
        for (const QChar c : token) {
            // Any letter beyond ASCII ends the search at once, whatever English words were counted
            // before it.
            if (c.unicode() > 0x7f)
                return true; // an accent: French here (the server speaks French or English)
        }
        if (french.contains(token))
            ++frenchWords;
        else if (english.contains(token))
            ++englishWords;
    }
    // Words in neither set count for no side. "Caisse injoignable" scores 0 to 0 and passes, and a
    // tie such as "Le server" passes too, while "Connexion refused" scores 1 to 0 for English and
    // fails.
    return englishWords == 0 || frenchWords >= englishWords;
}

QString failureWords(const std::exception& error)
{
    // The exception's own text is not used: wrongShape, for one, builds it in English with a
    // method and a path.
    if (dynamic_cast<const JsonTypeError*>(&error))
        return QStringLiteral("La réponse du serveur est illisible.");
    if (const auto* failure = dynamic_cast<const ApiError*>(&error))
        return apiErrorWords(*failure);
    // An upload's failure on the raw pipeline: the server's detail, or the failure in words.
    if (const auto* failure = dynamic_cast<const TransportError*>(&error))
        return apiErrorWords(DioClient::_toApiError(nullptr, failure));
    // Any other exception is judged by its what() text, read as UTF-8, under the same rules as a
    // plain string.
    return failureWords(QString::fromUtf8(error.what()));
}

QString failureWords(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('{'))) {
        // When no member can be used, the whole text goes on to the test below, where its brace
        // marks it as diagnostic and the general sentence is returned.
        if (const std::optional<QString> member = jsonMember(trimmed))
            return userTextOr(*member, kGeneric);
    }
    return userTextOr(trimmed, kGeneric);
}

// Rethrowing is how the type behind the pointer is found. A thrown QString is accepted as well; a
// null pointer or a value of another type gives the general sentence.
QString failureWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failureWords(failure);
    } catch (const QString& text) {
        return failureWords(text);
    } catch (...) {
    }
    return kGeneric;
}

// Gives words only when an answer came but could not be used. None, as for a refusal, a failure
// without an answer or a null pointer, leaves the wording to the caller.
std::optional<QString> answerFaultWords(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const JsonTypeError&) {
        return QStringLiteral("La réponse du serveur est illisible.");
    } catch (const ApiError& failure) {
        // Tested before the status, so an answer refused for its size keeps its own words even
        // with a 2xx status. Below, a 204 that getJson did not accept counts as unreadable, while
        // a 404 gives none.
        if (AnswerSizeLimit::refused(failure))
            return failure.toUserMessage();
        // A success the client could not read.
        if (const std::optional<int> status = failure.status(); status && *status >= 200 && *status < 300)
            return QStringLiteral("La réponse du serveur est illisible.");
    } catch (...) {
    }
    return std::nullopt;
}

// The words of a read of pages that gave up (its code "incompletePages"), none for another failure.
std::optional<QString> pageWalkGiveUp(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& failure) {
        // Both the code and a detail are required, as the detail is the text returned.
        if (failure.code() == QLatin1String("incompletePages") && failure.detail())
            return *failure.detail();
    } catch (...) {
    }
    return std::nullopt;
}

// Like causeOf, returns a clause without a final stop. A JsonTypeError, any other type and a null
// pointer share the last sentence.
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

// The order of the tests matters, from the most certain outcome to the least: an earlier send
// known to be saved, a definite result, a send still being handled, an earlier send without
// confirmation, then the plain unknown. The argument unconfirmed is a clause without a final stop,
// since the text goes on after it.
QString writeFailureWords(const WriteEnd& end, const QString& unconfirmed)
{
    if (end.earlierIsSaved())
        return QStringLiteral(
            "L'envoi précédent est enregistré tel qu'il était ; vos modifications n'ont pas "
            "encore été envoyées.");
    // The result is known, so the failure is described in the ordinary way and unconfirmed is not
    // used.
    if (end.status != WriteStatus::unknown)
        return failureWords(end.failure);
    // Must come before the next test: while the server is still working, the advice is to wait a
    // moment, even if an earlier send is recorded.
    if (isKeyInProgress(end.failure))
        return QStringLiteral(
            "Le serveur traite encore l'envoi précédent. %1 : réessayez dans un instant, ce ne "
            "sera pas fait deux fois.")
            .arg(unconfirmed);
    // Here a retry repeats the earlier content, so the user is told that the later changes are not
    // in it.
    if (end.earlier || isKeyReuse(end.failure))
        return QStringLiteral(
            "%1. L'envoi précédent n'est pas confirmé : réessayez, il sera renvoyé tel qu'il "
            "était avant vos modifications, qui ne sont pas perdues.")
            .arg(unconfirmedCause(end.failure));
    // After a timeout this reads "Le serveur n'a pas répondu à temps. ", then the caller's clause
    // and the advice to retry. Both values go into one arg() call, so a "%2" inside a server's
    // detail is not taken for a place to fill.
    QString words = QStringLiteral("%1. %2 : réessayez, ce ne sera pas fait deux fois.")
                        .arg(unconfirmedCause(end.failure), unconfirmed);
    // A read-back that gave up on the server's pages says so: it is why nothing could be confirmed.
    if (const std::optional<QString> gaveUp = pageWalkGiveUp(end.readFailure))
        words += QLatin1Char(' ') + *gaveUp;
    return words;
}

// Rebuilds a WriteEnd from an exception alone, for a write that has failed: the status becomes
// unknown or refused, never a success.
QString writeFailureWords(const std::exception_ptr& failure, const QString& unconfirmed)
{
    WriteEnd end;
    end.failure = failure;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const UnconfirmedWrite& both) {
        // This exception carries two failures, the write's and the read-back's. They are separated
        // so that the words can name the first and add why the second gave up.
        end.failure = both.failure;
        end.readFailure = both.readFailure;
    } catch (...) {
    }
    // Classifies the exception as it was thrown, not the inner failure taken out of it above.
    end.status = classifyWriteFailure(failure) == WriteFailure::unknown ? WriteStatus::unknown
                                                                        : WriteStatus::refused;
    return writeFailureWords(end, unconfirmed);
}

} // namespace zantiro
