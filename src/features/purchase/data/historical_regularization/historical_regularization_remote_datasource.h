#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/public/historical_regularization.h"

#include <QCoroTask>

namespace zantiro {

class DioClient;

// The administrative finance routes of historical regularisation. ApiError and the eligibility's
// type errors reach the caller.
class HistoricalRegularizationRemoteDatasource {
public:
    explicit HistoricalRegularizationRemoteDatasource(DioClient& client);

    QCoro::Task<HistoricalRegularizationEligibilityModel> checkEligibility(qint64 receiptOrderId);
    // Posted once, without body; never sent again behind the caller's back.
    QCoro::Task<HistoricalRegularizationResultModel> regularize(qint64 receiptOrderId, IdempotencyKey key);

private:
    DioClient& m_client;
};

} // namespace zantiro
