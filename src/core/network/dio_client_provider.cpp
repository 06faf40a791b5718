/*
 * Defines a provider whose default aborts, so a container must override it.
 */
#include "core/network/dio_client_provider.h"

namespace zantiro {

const Provider<DioClient*> dioClientProvider(
    [](Ref&) -> DioClient* { qFatal("dioClientProvider: the container must provide the HTTP client"); });

} // namespace zantiro
