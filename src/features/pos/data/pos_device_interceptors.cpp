/*
 * Builds the till's headers and guard interceptors over one Preferences object, which both keep by
 * reference, so it must outlive them.
 */
#include "features/pos/public/pos_device_interceptors.h"

#include "features/pos/data/pos_device_guard_interceptor.h"
#include "features/pos/data/pos_device_headers_interceptor.h"

namespace zantiro {

std::vector<std::shared_ptr<Interceptor>> posDeviceInterceptors(Preferences& preferences)
{
    return { std::make_shared<PosDeviceHeadersInterceptor>(preferences),
        std::make_shared<PosDeviceGuardInterceptor>(preferences) };
}

} // namespace zantiro
