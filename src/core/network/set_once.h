#pragma once

#include "core/network/write_once.h"

#include <QCoroTask>

#include <exception>
#include <type_traits>
#include <utility>

namespace zantiro {

// A write that sets a whole state (a PUT of settings): repeating it does no harm, so it needs no
// key of its own, but its outcome must be known before the page says anything. `attempt()` sends
// it; after an unknown outcome `holds()` reads what the server holds: the stored record when it
// is what was sent, else none (a `Task<bool>` for a write that answers nothing). Found, the write
// is saved and its stored record returned; otherwise the failure is raised, for the page to say
// with writeFailureWords (an unconfirmed save says so instead of blaming the user).
//
//   const Company stored = co_await setOnce(
//       [=] { return repository->update(company); },
//       [=]() -> QCoro::Task<std::optional<Company>> { ... the company read, if it holds what was sent });
template <class Attempt, class Holds>
auto setOnce(Attempt attempt, Holds holds) -> std::invoke_result_t<Attempt&>
{
    using T = typename detail::TaskValue<std::invoke_result_t<Attempt&>>::type;
    QCoro::Task<WriteResult<T>> writing = writeOnce(
        WriteIntent(), [attempt = std::move(attempt)](IdempotencyKey) mutable { return attempt(); },
        std::move(holds), ReadAfterDone::whenRetried); // a refusal as done changed nothing of this write
    WriteResult<T> result = co_await writing;
    if (!result.isSaved())
        std::rethrow_exception(result.failure);
    if constexpr (!std::is_void_v<T>) {
        if (!result.record) // a success always brings its record; a read-back found it
            std::rethrow_exception(std::make_exception_ptr(EmptyAnswerError(QString())));
        co_return std::move(*result.record);
    }
}

} // namespace zantiro
