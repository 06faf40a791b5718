/*
 * Holds a provider's result for a set span by taking a keep-alive link, closing it from a
 * scheduled call, and cancelling that call when the provider is disposed.
 */
#include "features/analytics/providers/analytics_cache.h"

#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/ref.h"

#include <memory>

namespace zantiro::analytics {

void keepFiguresAlive(Ref& ref, std::chrono::milliseconds span)
{
    // Shared, so the scheduled callback still has the link after this function returns.
    auto link = std::make_shared<KeepAliveLink>(ref.keepAlive());
    Scheduler* scheduler = ref.read(schedulerProvider);
    const std::shared_ptr<ScheduledCall> release
        = scheduler->schedule(span, nullptr, [link] { link->close(); });
    ref.onDispose([release] { release->cancel(); });
}

} // namespace zantiro::analytics
