#pragma once

#include "features/cash/public/cash_models.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The till context ("/pos/api/me/context"), read by the till's context bar on the one client.
class MeContextRemoteDatasource {
public:
    explicit MeContextRemoteDatasource(DioClient& client);

    QCoro::Task<MeContextModel> fetchContext();

private:
    DioClient& m_client;
};

} // namespace zantiro
