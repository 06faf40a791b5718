#pragma once

#include <memory>
#include <vector>

namespace zantiro {

class Interceptor;
class Preferences;

// The till's own request interceptors, in their order: its identity headers, then the guard that
// keeps the till's requests of an unpaired computer from being sent. The app's HTTP client runs
// them after the credentials and before the re-authentication.
std::vector<std::shared_ptr<Interceptor>> posDeviceInterceptors(Preferences& preferences);

} // namespace zantiro
