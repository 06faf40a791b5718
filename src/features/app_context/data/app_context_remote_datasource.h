#pragma once

#include "features/app_context/data/app_context_model.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

class AppContextRemoteDatasource {
public:
    explicit AppContextRemoteDatasource(DioClient& client)
        : m_client(client)
    {
    }

    // Only a 200 is an answer; any other failure is an ApiError, a wrong shape a JsonTypeError.
    QCoro::Task<AppContextModel> getContext();

private:
    DioClient& m_client;
};

} // namespace zantiro
