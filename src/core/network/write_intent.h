#pragma once

#include <QByteArrayView>
#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zantiro {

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

WriteFailure classifyWriteFailure(const std::exception_ptr& failure);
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

// One user intent that writes (one press of "Enregistrer", one payment, one scan), from its first
// attempt to the server's definitive answer. Every attempt carries the same key; a definitive
// answer (a success, a refusal, "already done") ends the intent, so the next press is another one
// under a new key; an unknown outcome keeps the key, so that the retry gives back what the first
// attempt did instead of doing it twice. Copies share one intent: a page, its dialog and a
// controller that outlives them may each hold it.
class WriteIntent {
public:
    WriteIntent();

    IdempotencyKey key() const;
    // The last attempt's outcome is unknown: its retry goes under the same key.
    bool isPending() const;

    // After an attempt: none when it succeeded, else how it failed.
    void settle(std::optional<WriteFailure> failure);
    // Another intent from now on: a new key.
    void renew();

private:
    struct State {
        IdempotencyKey key;
        bool pending = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace zantiro
