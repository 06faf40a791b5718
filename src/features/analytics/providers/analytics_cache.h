#pragma once

#include <chrono>

namespace zantiro {

class Ref;

namespace analytics {

inline constexpr std::chrono::milliseconds kKeepFiguresFor { 60'000 };

// Called first in a build: the provider keeps this computation's result for the span from now,
// even with nobody watching; a rebuild or its disposal cancels the countdown (the next build
// starts its own). Time runs on the container's scheduler.
void keepFiguresAlive(Ref& ref, std::chrono::milliseconds span = kKeepFiguresFor);

} // namespace analytics
} // namespace zantiro
