/*
 * Keeps one hook for the whole process and reports errors that escaped unawaited tasks: the hook
 * runs first, then the error is logged, even when the hook itself throws.
 */
#include "core/async/fire_and_forget.h"

#include <QDebug>

namespace zantiro {

namespace {

UncaughtAsyncErrorHook& installedHook()
{
    // Created on the first call, so static initialisers of other files may already use it.
    static UncaughtAsyncErrorHook hook;
    return hook;
}

QString describe(const std::exception_ptr& error)
{
    // An exception_ptr shows what it holds only once it is rethrown and caught.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

UncaughtAsyncErrorHook setUncaughtAsyncErrorHook(UncaughtAsyncErrorHook hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

void reportUncaughtAsyncError(const std::exception_ptr& error)
{
    if (!error)
        return;
    if (const UncaughtAsyncErrorHook& hook = installedHook()) {
        try {
            hook(error);
        } catch (...) {
            qCritical() << "The uncaught-error hook failed";
        }
    }
    qCritical().noquote() << "Uncaught error in a task nobody awaited:" << describe(error);
}

} // namespace zantiro
