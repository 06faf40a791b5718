#pragma once

#include <QtGlobal>

#include <chrono>

namespace zantiro::test {

// A time budget of a responsiveness check, stretched by ZANTIRO_TIME_BUDGET_SCALE for builds that
// run many times slower on purpose (the sanitizer run sets it); the check still catches a hang.
inline int timeBudgetMs(int ms)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("ZANTIRO_TIME_BUDGET_SCALE", &ok);
    return ok && scale > 1 ? ms * scale : ms;
}

inline std::chrono::milliseconds timeBudget(std::chrono::milliseconds budget)
{
    return std::chrono::milliseconds(timeBudgetMs(int(budget.count())));
}

} // namespace zantiro::test
