#pragma once

#include <QByteArrayView>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeindex>

namespace zantiro {

class ApiError;
struct HttpOptions;

// The header an intent's key travels in.
inline constexpr QByteArrayView kIdempotencyKeyHeader = "Idempotency-Key";

// The key of one user intent that writes, as the layers below a page pass it down to the request:
// every attempt of the intent sends it as the "Idempotency-Key" header, so a server that honours
// the header does the write once however often it is retried. Empty: no header.
struct IdempotencyKey {
    QString value;

    static IdempotencyKey fresh(); // a random UUID
    bool isEmpty() const { return value.isEmpty(); }
    // Sets the header on the options of a request; nothing without a key.
    void applyTo(HttpOptions& options) const;
    bool operator==(const IdempotencyKey&) const = default;
};

// What the failure of a write says about what the server holds now.
enum class WriteFailure {
    // A definitive no (an answer 4xx other than 408 and 429), or nothing was sent: nothing changed.
    refused,
    // No answer, a time-out, 408, 429, an answer 5xx, a success that could not be read: the server
    // may have done it or not.
    unknown,
    // Refused because it is done already: 409, or the server's "déjà validé", "déjà annulé",
    // "Seul un brouillon peut être modifié"... The record as the server holds it says what was done.
    alreadyDone,
};

// A feature's own reading of a refusal, where the server's words or codes mean something else for
// its write than the general rule says ("déjà ouverte" may be another cashier's session): the
// outcome, or none to leave it to the general rule.
using RefusalRule = std::function<std::optional<WriteFailure>(const ApiError& error)>;

// The general rule judges a refusal by the server's code before its words: a code that names
// another record ("..._TAKEN", "..._IN_USE", "..._DUPLICATE") is a refusal, one that says "ALREADY" is
// done already; a code that says neither leaves it to the words ("déjà validé" is done, "déjà
// associé à un autre article" another record's), then to the status (409 is done).
WriteFailure classifyWriteFailure(const std::exception_ptr& failure, const RefusalRule& rule = {});
// The request was not sent, or refused by the server, because its key went with another request
// (IDEMPOTENCY_KEY_REUSED): that request's outcome is to be settled first, under the key.
bool isKeyReuse(const std::exception_ptr& failure);
// The server is still answering the first attempt under this key (IDEMPOTENCY_KEY_IN_PROGRESS):
// its outcome is not known yet, and the retry goes under the same key.
bool isKeyInProgress(const std::exception_ptr& failure);
// The request was called off on our side (its client or its page ending): its outcome is unknown,
// and nothing is to be read now through what is ending.
bool isCancellation(const std::exception_ptr& failure);

// A success that came without the body the write expects: the write may well be done. Its text
// is the caller's, for the user.
class EmptyAnswerError : public std::runtime_error {
public:
    explicit EmptyAnswerError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The failure of a write whose outcome is unknown together with why its read-back could not tell
// (WriteEnd::readFailure), for a caller that rethrows it: judged as the write's own failure, and
// worded by writeFailureWords with both.
class UnconfirmedWrite : public std::exception {
public:
    UnconfirmedWrite(std::exception_ptr write, std::exception_ptr read)
        : failure(std::move(write))
        , readFailure(std::move(read))
    {
    }
    const char* what() const noexcept override { return "write unconfirmed, its read-back unread"; }

    std::exception_ptr failure;
    std::exception_ptr readFailure;
};

// The failure writeOnce gives with an earlier request settled in place of what was asked now
// (WriteEnd::earlier): the earlier one is on the server, what was asked now was not sent. Judged
// as a refusal: the page keeps what is typed and says so.
class EarlierWriteSaved : public std::runtime_error {
public:
    EarlierWriteSaved()
        : std::runtime_error("L'envoi précédent est enregistré tel qu'il était ; vos modifications n'ont pas "
                             "encore été envoyées.")
    {
    }
};

// One user intent that writes (one press of "Enregistrer", one payment, one scan), from its first
// attempt to the server's definitive answer. Every attempt carries the same key; a definitive
// answer (a success, a refusal, "already done") ends the intent, so the next press is another one
// under a new key; an unknown outcome keeps the key, so that the retry gives back what the first
// attempt did instead of doing it twice. Copies share one intent: a page, its dialog and a
// controller that outlives them may each hold it.
//
// The key is bound to the request it first went with (the server refuses another one under it):
// writeOnce keeps that request's attempt with the key, and while its outcome is unknown a changed
// request settles it first, by sending it again as it was.
class WriteIntent {
public:
    WriteIntent();

    IdempotencyKey key() const;
    // The last attempt's outcome is unknown: its retry goes under the same key.
    bool isPending() const;

    // After an attempt: none when it succeeded, else how it failed.
    void settle(std::optional<WriteFailure> failure);
    // Another intent from now on: a new key, and no request bound to it.
    void renew();

    // The request the key went with, kept until the intent is renewed, so that a retry sends it
    // again as it was (writeOnce's own). Bound once: the first attempt's request stays.
    template <class Run> void bind(Run run)
    {
        if (m_state->bound)
            return;
        m_state->bound = std::make_shared<Run>(std::move(run));
        m_state->boundType = typeid(Run);
    }
    // That request, when one of this type is bound.
    template <class Run> std::shared_ptr<Run> bound() const
    {
        if (!m_state->bound || m_state->boundType != typeid(Run))
            return nullptr;
        return std::static_pointer_cast<Run>(m_state->bound);
    }
    bool isBound() const { return m_state->bound != nullptr; }

private:
    struct State {
        IdempotencyKey key;
        bool pending = false;
        std::shared_ptr<void> bound;
        std::type_index boundType = typeid(void);
    };
    std::shared_ptr<State> m_state;
};

} // namespace zantiro
