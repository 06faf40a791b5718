#pragma once

#include "core/navigation/feature_context.h"
#include "core/navigation/nav_service.h"

namespace zantiro::test {

// A route of a feature the test registered, replaced by the test's own page: the feature's goes
// first, since a registry refuses a name it already holds.
inline void stubRoute(FeatureContext& context, const QString& name, RouteRegistry::Factory factory,
    RouteAccess access = RouteAccess::anyone())
{
    context.navigation().routes().unregisterRoute(name);
    context.addRoute(name, std::move(factory), std::move(access));
}

} // namespace zantiro::test
