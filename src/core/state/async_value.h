#pragma once

#include <QString>

#include <concepts>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace zantiro {

// An exception's diagnostic text for logs (what(), else a generic text); screens word it instead.
QString exceptionMessage(const std::exception_ptr& error);

// The state of an asynchronous value: loading, data or error. A loading or error state may still
// carry the previous value, so a view can keep showing it while a refresh runs.
template <class T> class AsyncValue {
public:
    AsyncValue() = default; // loading, no value

    static AsyncValue loading() { return {}; }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_value = std::move(value);
        return v;
    }
    // An empty message means the exception's diagnostic text: a screen words error() itself.
    static AsyncValue failure(std::exception_ptr error, QString message = {})
    {
        AsyncValue v;
        v.m_loading = false;
        v.m_message = message.isEmpty() ? exceptionMessage(error) : std::move(message);
        v.m_error = std::move(error);
        return v;
    }

    // This state, carrying over the value of `previous` when it has none of its own.
    AsyncValue withPrevious(const AsyncValue& previous) const
    {
        AsyncValue v = *this;
        if (!v.m_value)
            v.m_value = previous.m_value;
        return v;
    }

    bool isLoading() const { return m_loading; }
    bool hasValue() const { return m_value.has_value(); }
    bool hasError() const { return m_error != nullptr; }
    bool isRefreshing() const { return m_loading && hasValue(); }

    // The current value, or the previous one while loading or after an error; null when none.
    const T* value() const { return m_value ? &*m_value : nullptr; }
    // The value to change where it lies, for a notifier changing a part of a large state (one line
    // of thousands) without a copy of the whole.
    T* valueToChange() { return m_value ? &*m_value : nullptr; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    std::exception_ptr error() const { return m_error; }
    QString errorMessage() const { return m_message; }

    // The error wins, then a value (also while refreshing), then loading. onError takes
    // (const QString& message) or (std::exception_ptr, const QString& message).
    template <class OnData, class OnLoading, class OnError>
    auto when(OnData&& onData, OnLoading&& onLoading, OnError&& onError) const
    {
        using R = std::invoke_result_t<OnData, const T&>;
        if (hasError()) {
            if constexpr (std::is_invocable_v<OnError, const QString&>)
                return R(onError(m_message));
            else
                return R(onError(m_error, m_message));
        }
        if (hasValue())
            return R(onData(*m_value));
        return R(onLoading());
    }

    bool operator==(const AsyncValue& other) const requires std::equality_comparable<T>
    {
        return m_loading == other.m_loading && m_error == other.m_error && m_value == other.m_value;
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_error;
    QString m_message;
    bool m_loading = true;
};

} // namespace zantiro
