#pragma once

#include "core/network/write_intent.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {

// How a write ended, as the page tells the user.
enum class WriteStatus {
    saved, // the server answered yes
    found, // the answer was lost, and reading back found the record: it is saved
    alreadyDone, // refused because it was done already (the first attempt did go through)
    refused, // the server said no; nothing changed
    unknown, // the answer was lost and nothing says whether it was done: retry under the same key
};

struct WriteEnd {
    WriteStatus status = WriteStatus::saved;
    // What the server said, for every status but saved and found (its words for the user); with
    // `earlier` saved, an EarlierWriteSaved.
    std::exception_ptr failure;
    // The attempt retried a key whose earlier outcome was unknown: a refusal as done may then be
    // the earlier attempt's own doing. On a first attempt it is another record's.
    bool retried = false;
    // found; and alreadyDone after a retry: the read-back found the write done.
    bool found = false;
    // What was asked now was not sent: the intent's earlier request, whose outcome was unknown and
    // which differs from it, was settled instead (sent again as it was, under its key). `status`
    // and `record` are that earlier request's. Saved, the page sends what was asked now as that
    // record's update under a new key, or asks before a second write where there is none
    // (earlierIsSaved); still unknown, what was asked now waits for it.
    bool earlier = false;
    // Why the read-back could not say, when it gave up in words of its own (a server lying about its
    // pages): said after the unknown outcome.
    std::exception_ptr readFailure;

    // The write is on the server: the page turns into the saved record.
    bool isSaved() const
    {
        return !earlier && (status == WriteStatus::saved || status == WriteStatus::found);
    }
    // The earlier request is on the server; what was asked now is not.
    bool earlierIsSaved() const
    {
        return earlier
            && (status == WriteStatus::saved || status == WriteStatus::found
                || (status == WriteStatus::alreadyDone && found));
    }
};

template <class T> struct WriteResult : WriteEnd {
    // saved and found: the record the server holds (none when a read-back that only says yes or
    // no found it); alreadyDone: the record read again, when it could be read (the earlier
    // attempt's own only when `retried`).
    std::optional<T> record;
};

template <> struct WriteResult<void> : WriteEnd {
};

// The end's failure to rethrow, with its read-back's when there is one (UnconfirmedWrite).
inline std::exception_ptr unconfirmedFailure(const WriteEnd& end)
{
    if (!end.readFailure || !end.failure)
        return end.failure;
    return std::make_exception_ptr(UnconfirmedWrite(end.failure, end.readFailure));
}

namespace detail {

template <class Task> struct TaskValue;
template <class T> struct TaskValue<QCoro::Task<T>> {
    using type = T;
};

template <class Attempt>
using AttemptValue = typename TaskValue<std::invoke_result_t<Attempt&, IdempotencyKey>>::type;

// A read-back that only says whether the write is there.
template <class ReadBack>
inline constexpr bool kSaysYesOrNo = std::is_same_v<std::invoke_result_t<ReadBack&>, QCoro::Task<bool>>;

} // namespace detail

// When a refusal as already done reads back. `always`: the page shows the record the server holds
// whoever made it. `whenRetried`: a first attempt refused so is another's doing (a period already
// paid, a till already closed) and the page keeps what it shows, as after any refusal.
enum class ReadAfterDone { always, whenRetried };

// How writeOnce judges what it is told.
struct WriteRules {
    ReadAfterDone afterDone = ReadAfterDone::always;
    // The feature's own reading of a refusal (classifyWriteFailure's), before the general rule.
    RefusalRule refusal = {};
};

namespace detail {

// One request of an intent with what settles it, held by the intent while its outcome is unknown
// so that a retry sends it again as it was.
template <class T> using BoundRun = std::function<QCoro::Task<WriteResult<T>>(WriteIntent)>;

template <class Attempt, class ReadBack> struct HeldWrite {
    Attempt attempt;
    ReadBack readBack;
    WriteRules rules;
};

// One attempt under the intent's key and its settling. A key bound to another request (the
// client's refusal before sending, or the server's 422) settles nothing: `keyBound` says so.
template <class T, class Attempt, class ReadBack>
QCoro::Task<WriteResult<T>> runHeld(
    std::shared_ptr<HeldWrite<Attempt, ReadBack>> held, WriteIntent intent, bool* keyBound)
{
    WriteResult<T> result;
    result.retried = intent.isPending();
    try {
        if constexpr (std::is_void_v<T>) {
            QCoro::Task<> sending = held->attempt(intent.key());
            co_await sending;
        } else {
            QCoro::Task<T> sending = held->attempt(intent.key());
            result.record = co_await sending;
        }
        intent.settle(std::nullopt);
        co_return result;
    } catch (const std::exception&) {
        result.failure = std::current_exception();
    }
    if (keyBound && isKeyReuse(result.failure)) {
        *keyBound = true;
        result.status = WriteStatus::unknown;
        co_return result;
    }
    const WriteFailure failure = classifyWriteFailure(result.failure, held->rules.refusal);
    if (failure == WriteFailure::refused) {
        intent.settle(failure);
        result.status = WriteStatus::refused;
        co_return result;
    }

    bool found = false;
    const bool reads = (failure != WriteFailure::alreadyDone || result.retried
                           || held->rules.afterDone == ReadAfterDone::always)
        && !isCancellation(result.failure);
    if constexpr (!std::is_same_v<ReadBack, std::nullptr_t>) {
        try {
            if (!reads) {
                // Nothing of the user's to read.
            } else if constexpr (detail::kSaysYesOrNo<ReadBack>) {
                QCoro::Task<bool> reading = held->readBack();
                found = co_await reading;
            } else {
                QCoro::Task<std::optional<T>> reading = held->readBack();
                result.record = co_await reading;
                found = result.record.has_value();
            }
        } catch (const std::exception&) {
            // Unread is unknown: the key stays for the retry.
            result.readFailure = std::current_exception();
        }
    }
    if (failure == WriteFailure::alreadyDone) {
        intent.settle(failure);
        result.status = WriteStatus::alreadyDone;
        result.found = found && result.retried;
        co_return result;
    }
    if (found) {
        intent.settle(std::nullopt);
        result.status = WriteStatus::found;
        result.found = true;
        result.failure = nullptr;
        co_return result;
    }
    intent.settle(failure);
    result.status = WriteStatus::unknown;
    co_return result;
}

template <class T, class Attempt, class ReadBack>
QCoro::Task<WriteResult<T>> writeHeld(std::shared_ptr<HeldWrite<Attempt, ReadBack>> held, WriteIntent intent)
{
    if (!intent.isPending())
        intent.bind(BoundRun<T>([held](WriteIntent bound) { return runHeld<T>(held, bound, nullptr); }));
    bool keyBound = false;
    WriteResult<T> result = co_await runHeld<T>(held, intent, &keyBound);
    if (!keyBound)
        co_return result;
    // The key went with an earlier request whose outcome is unknown, and what is asked now differs
    // from it: that request is settled first, sent again as it was.
    const std::shared_ptr<BoundRun<T>> earlier = intent.template bound<BoundRun<T>>();
    if (!earlier) {
        result.earlier = true;
        co_return result;
    }
    WriteResult<T> first = co_await (*earlier)(intent);
    if (first.status != WriteStatus::refused) {
        first.earlier = true;
        if (!first.failure)
            first.failure = std::make_exception_ptr(EarlierWriteSaved());
        co_return first;
    }
    // Refused, it made nothing: what is asked now is a new intent, under a new key.
    intent.bind(BoundRun<T>([held](WriteIntent bound) { return runHeld<T>(held, bound, nullptr); }));
    bool boundAgain = false;
    WriteResult<T> now = co_await runHeld<T>(held, intent, &boundAgain);
    if (boundAgain)
        now.earlier = true;
    co_return now;
}

} // namespace detail

// Runs one attempt of a user's write intent, and settles what the server holds when its answer
// does not say. `attempt(key)` sends the write with the intent's key as its "Idempotency-Key".
// `readBack()` reads what the server holds for this write: the record by its id when it has one,
// else the list the record belongs to, newest first, matched with everything that was sent; it
// gives the record, or none when the server has none; or, as a `Task<bool>`, only whether it is
// done.
//
// - An unknown outcome (no answer, a time-out, a 5xx, an unreadable success, a 409 for a key still
//   being answered) runs the read-back: found, the write is saved; not found or unreadable, the
//   intent keeps its key so that the user's retry sends the same key, and the server gives back
//   what the first attempt did.
// - The key is bound to the request it first went with: the intent keeps that attempt and its
//   read-back until it is settled. A retry whose request changed meanwhile (the user edited the
//   form) is never sent under that key: the earlier request is sent again as it was (or found by
//   its read-back), and the result says `earlier`, for the page to send the change as that
//   record's update or to ask before a second write. When the earlier request is refused, it made
//   nothing, and what is asked now goes at once under a new key.
// - A refusal as already done (409, "déjà validé"...) reads the record again, so the page shows
//   the state the server holds with the server's words (after a first attempt only with
//   `ReadAfterDone::always`, the default).
// - Any other refusal changed nothing: the next attempt is another intent, under a new key.
// - A write called off on our side (its client or page ending) stays unknown, its key kept, and
//   reads nothing back: the read would go through what is ending.
// Never a second write under a new key after an unknown outcome: that is how records double.
//
//   const WriteResult<Article> result = co_await writeOnce(m_intent,
//       [=](IdempotencyKey key) { return repository->create(body, key); },
//       [=]() { return repository->findNewest(body); });
template <class Attempt, class ReadBack = std::nullptr_t>
QCoro::Task<WriteResult<detail::AttemptValue<Attempt>>> writeOnce(
    WriteIntent intent, Attempt attempt, ReadBack readBack, WriteRules rules)
{
    using T = detail::AttemptValue<Attempt>;
    auto held = std::make_shared<detail::HeldWrite<Attempt, ReadBack>>(
        detail::HeldWrite<Attempt, ReadBack> { std::move(attempt), std::move(readBack), std::move(rules) });
    QCoro::Task<WriteResult<T>> writing = detail::writeHeld<T>(std::move(held), std::move(intent));
    co_return co_await writing;
}

template <class Attempt, class ReadBack = std::nullptr_t>
QCoro::Task<WriteResult<detail::AttemptValue<Attempt>>> writeOnce(WriteIntent intent, Attempt attempt,
    ReadBack readBack = nullptr, ReadAfterDone afterDone = ReadAfterDone::always)
{
    return writeOnce(
        std::move(intent), std::move(attempt), std::move(readBack), WriteRules { afterDone, {} });
}

// A write that sets a state (a name, a record's terms, a place) asked under its target's intent:
// one intent per target, not per value, so a change asked while the last one's outcome is unknown
// settles that one first (writeOnce sends it again as it was), then goes itself under a new key.
// Never a stale request replayed over a newer one. `write(intent)` runs one writeOnce under it.
template <class T, class Write> QCoro::Task<WriteResult<T>> setAfterEarlier(WriteIntent intent, Write write)
{
    QCoro::Task<WriteResult<T>> first = write(intent);
    WriteResult<T> result = co_await first;
    if (!result.earlierIsSaved())
        co_return result;
    QCoro::Task<WriteResult<T>> now = write(intent); // settled, the intent holds a new key
    co_return co_await now;
}

} // namespace zantiro
