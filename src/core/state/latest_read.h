#pragma once

#include "core/async/widget_task.h"
#include "core/state/async_value.h"
#include "core/state/state_notifier.h"

#include <QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>

namespace zantiro {

// A read whose answer, data or failure, becomes a holder's state, unless a later read started
// meanwhile (its ticket is no longer the latest) or the holder went. Never raises.
template <class T>
QCoro::Task<> readLatest(LatestAnswer::Ticket ticket, QPointer<StateNotifierBase> holder,
    QCoro::Task<T> reading, std::function<void(AsyncValue<T>)> setState)
{
    std::exception_ptr error;
    try {
        T received = co_await reading;
        if (holder && ticket.isLatest())
            setState(AsyncValue<T>::data(std::move(received)));
        co_return;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    if (holder && ticket.isLatest())
        setState(AsyncValue<T>::failure(error));
}

} // namespace zantiro
