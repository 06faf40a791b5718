#include "features/purchase/withholding/data/withholding_tax_type_repository_impl.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/purchase/data/purchase_endpoints.h"

namespace zantiro {

WithholdingTaxTypeRepositoryImpl::WithholdingTaxTypeRepositoryImpl(DioClient& client)
    : m_client(client)
{
}

QCoro::Task<QList<WithholdingTaxType>> WithholdingTaxTypeRepositoryImpl::findActive()
{
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(PurchaseEndpoints::withholdingTaxTypesUrl());
    const QJsonArray answer = co_await pending;
    QList<WithholdingTaxType> types;
    types.reserve(answer.size());
    for (qsizetype i = 0; i < answer.size(); ++i) {
        if (!answer.at(i).isObject())
            throw JsonTypeError(QStringLiteral("withholding tax type %1: expected an object").arg(i));
        types.append(WithholdingTaxType::fromJson(answer.at(i).toObject()));
    }
    co_return types;
}

} // namespace zantiro
