#pragma once

#include "core/network/api_error.h"
#include "core/network/write_once.h"

#include <QCoroTask>

#include <exception>
#include <utility>

namespace zantiro {

// Whether reading a record says it is gone: its 404. Another failure is raised, for the caller to
// take as unknown.
template <class T> QCoro::Task<bool> isGone(QCoro::Task<T> reading)
{
    std::exception_ptr failure;
    try {
        co_await reading;
        co_return false;
    } catch (const ApiError& error) {
        if (error.status() == 404)
            co_return true;
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

namespace detail {

// A retry's 404: the record its earlier attempt removed, the answer of which was lost.
inline QCoro::Task<> goneIsDone(QCoro::Task<> deleting, bool retried)
{
    std::exception_ptr failure;
    try {
        co_await deleting;
        co_return;
    } catch (const ApiError& error) {
        if (retried && error.status() == 404)
            co_return;
        failure = std::current_exception();
    }
    std::rethrow_exception(failure);
}

} // namespace detail

// A delete as one user intent, run as writeOnce runs a write: `attempt(key)` sends it, `gone()`
// says whether the record is gone (isGone of a read of it by its id). A lost answer is settled by
// `gone()`; the retry of a delete left unknown that finds the record gone (404) ends saved, as it
// is the earlier attempt's doing. A first attempt's 404 is another's delete: refused, in the
// server's words. A refusal as done (409: the record is kept) reads it back as writeOnce's
// `afterDone` says.
//
//   const WriteResult<void> result = co_await deleteOnce(m_intent,
//       [=](IdempotencyKey key) { return controller->remove(id, key); },
//       [=] { return isGone(controller->findById(id)); });
template <class Attempt, class Gone>
QCoro::Task<WriteResult<void>> deleteOnce(
    WriteIntent intent, Attempt attempt, Gone gone, ReadAfterDone afterDone = ReadAfterDone::always)
{
    const bool retried = intent.isPending();
    QCoro::Task<WriteResult<void>> deleting = writeOnce(
        intent,
        [attempt = std::move(attempt), retried](
            IdempotencyKey key) mutable { return detail::goneIsDone(attempt(std::move(key)), retried); },
        std::move(gone), afterDone);
    co_return co_await deleting;
}

} // namespace zantiro
