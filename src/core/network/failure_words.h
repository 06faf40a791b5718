#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace zantiro {

struct WriteEnd;

// Whether a server's text reads as French (the server may answer in English): an accent, or
// French words at least as many as English ones. What is not French is said in French instead.
bool looksFrench(const QString& text);

// The one way a failure reaches the screen; every page says a failure through it, or through a
// thin wrapper that puts its prefix before it ("Erreur : ", SnackbarUtil::extractMessage,
// showException, writeFailureWords for a refusal). An ApiError: its user message when that is a
// French sentence, else what its status means in French; an answer the reader refused (a member
// missing or of another type): unreadable; a failure of the raw pipeline (an upload): what an
// ApiError of it would say; any other error's text (or the "detail", "message" or "title" of a JSON
// object written in it) only when it is a French sentence for a user. Never a diagnostic text (a
// type, a status code, an address, a dump, English): general words saying what to do instead.
QString failureWords(const std::exception_ptr& error);
QString failureWords(const std::exception& error);
// The same rule for a failure known by its text only (a text thrown, a job's message).
QString failureWords(const QString& text);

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
