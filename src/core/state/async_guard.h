#pragma once

#include "core/state/async_value.h"

#include <QCoroTask>

#include <exception>
#include <utility>

namespace zantiro {

// What `task` gives as an AsyncValue: its value, or the failure it raised. Never throws.
template <class T> QCoro::Task<AsyncValue<T>> guardAsync(QCoro::Task<T> task)
{
    std::exception_ptr error;
    try {
        T value = co_await task;
        co_return AsyncValue<T>::data(std::move(value));
    } catch (...) {
        error = std::current_exception();
    }
    co_return AsyncValue<T>::failure(error);
}

} // namespace zantiro
