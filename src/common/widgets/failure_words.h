#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace zantiro {

struct WriteEnd;

// Whether a server's text reads as French (the server may answer in English): an accent, or
// French words at least as many as English ones. What is not French is said in French instead.
bool looksFrench(const QString& text);

// What pages say of a failure: the snack bars' message (an ApiError's user message, else the
// error's text) when it is French, else what its status means in French, except that an answer the reader
// refused (a member missing or of another type) reads as unreadable, never as the reader's own text, and that
// a failure of the raw pipeline (an upload) says what an ApiError of it would.
QString failureWords(const std::exception_ptr& error);

// When a read failed because of the answer itself (too large to be read, or not readable), that
// cause in a sentence; none for a failure of the connection or a refusal, which pages word
// themselves ("Vérifiez votre connexion…").
std::optional<QString> answerFaultWords(const std::exception_ptr& error);

// Why a write's outcome is unknown, in a few words without a full stop: "Le serveur n'a pas
// répondu à temps", "La connexion au serveur a été coupée avant sa réponse".
QString unconfirmedCause(const std::exception_ptr& error);

// What a page says of a write that did not end saved. An unknown outcome: its cause, then
// `unconfirmed` ("L'enregistrement n'est pas confirmé", "Le paiement n'est pas confirmé") and
// that a retry will not do it twice; a refusal, or "already done": the server's words.
QString writeFailureWords(
    const WriteEnd& end, const QString& unconfirmed = QStringLiteral("L'enregistrement n'est pas confirmé"));
// The same for the failure of a write that went without writeOnce's flow (a save chain's),
// judged by classifyWriteFailure.
QString writeFailureWords(const std::exception_ptr& failure,
    const QString& unconfirmed = QStringLiteral("L'enregistrement n'est pas confirmé"));

} // namespace zantiro
