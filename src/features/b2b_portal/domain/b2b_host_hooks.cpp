/*
 * Keeps one HostHooks for the whole process, made on first use.
 */
#include "features/b2b_portal/public/b2b_host_hooks.h"

#include "features/b2b_portal/public/b2b_token_provider.h"

namespace zantiro::b2b {

HostHooks& hostHooks()
{
    static HostHooks hooks;
    return hooks;
}

} // namespace zantiro::b2b
