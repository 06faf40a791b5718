#pragma once

#include <QtGlobal>

#include <chrono>
#include <ctime>

namespace zantiro::test {

// A time budget of a responsiveness check, stretched by ZANTIRO_TIME_BUDGET_SCALE for builds that
// run many times slower on purpose (the sanitizer run sets it); the check still catches a hang.
// Without it the budget is stretched four times: the suites run half again as many at a time as
// there are cores, on a machine that may be busy with a build, and a frame's worth of margin
// failed there now and then. Speed itself is measured by the benchmarks.
inline int timeBudgetMs(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("ZANTIRO_TIME_BUDGET_SCALE", &ok);
    return ms * (ok && scale > 1 ? scale : 4);
}

inline std::chrono::milliseconds timeBudget(std::chrono::milliseconds budget)
{
    return std::chrono::milliseconds(timeBudgetMs(int(budget.count())));
}

// Processor time of this thread: on a busy machine, time the thread was not running is not the
// code's doing, while a stretch of work that keeps the event loop still counts whole.
inline std::chrono::microseconds threadCpuTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec)
        + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

} // namespace zantiro::test
