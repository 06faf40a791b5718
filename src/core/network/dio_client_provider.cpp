#include "core/network/dio_client_provider.h"

#include "core/network/dio_client.h"

namespace zantiro {

const Provider<DioClient*> dioClientProvider([](Ref&) {
    DioClient* client = DioClient::instance();
    Q_ASSERT_X(client, "dioClientProvider", "the application creates the client before the first request");
    return client;
});

} // namespace zantiro
