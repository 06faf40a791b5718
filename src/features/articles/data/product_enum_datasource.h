#pragma once

#include "core/models/enum_option_model.h"

#include <QCoroTask>
#include <QList>

namespace zantiro {

class DioClient;

// The server's product types and units, in its order.
class ProductEnumDatasource {
public:
    explicit ProductEnumDatasource(DioClient& client);
    QCoro::Task<QList<EnumOptionModel>> getProductTypes();
    QCoro::Task<QList<EnumOptionModel>> getProductUnits();

private:
    QCoro::Task<QList<EnumOptionModel>> options(QString path);

    DioClient& m_client;
};

} // namespace zantiro
