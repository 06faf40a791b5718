#pragma once

#include <chrono>

namespace zantiro {

// The length of a widget's transition. With ZANTIRO_ANIMATIONS=off in the environment (every test
// runs so) each one lasts 0 ms and ends as soon as it starts.
std::chrono::milliseconds transitionDuration(std::chrono::milliseconds designed);

} // namespace zantiro
