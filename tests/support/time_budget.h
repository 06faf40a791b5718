#pragma once

#include <QtGlobal>

#include <chrono>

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

} // namespace zantiro::test
