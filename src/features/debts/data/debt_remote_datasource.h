#pragma once

#include "common/paging/paginated_response.h"
#include "features/debts/data/debt_model.h"
#include "features/debts/data/debt_payment_models.h"
#include "features/debts/public/debt_status.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

namespace zantiro {

class DioClient;

// The debt requests. Every failure reaches the caller: the client's ApiError, or JsonTypeError for
// a text body that is not JSON or an answer that does not read. A payment is sent with its
// request's key as the "Idempotency-Key" header, and never without a cashier
// (NoSignedInUserError).
class DebtRemoteDatasource {
public:
    explicit DebtRemoteDatasource(DioClient& client);

    // "status" repeated once per value, in the set's order; none for an empty set.
    QCoro::Task<PaginatedResponse<DebtModel>> fetchDebts(
        int page, int size, QList<DebtStatus> statuses, std::optional<qint64> customerId);
    QCoro::Task<QList<ClientDebtSummaryModel>> fetchClientDebtSummary(QList<DebtStatus> statuses);
    QCoro::Task<DebtModel> payDebt(qint64 debtId, DebtPaymentRequest request);
    QCoro::Task<ClientDebtPaymentResultModel> payClientDebts(ClientDebtPaymentRequest request);
    QCoro::Task<QList<DebtPaymentHistoryModel>> fetchDebtPaymentsHistory(qint64 debtId);

    // An answer where an object is expected: an object as it is, a text decoded (it must give an
    // object), anything else the empty page.
    static QJsonObject _ensureMap(const QJsonValue& body);
    // An answer where an array is expected: an array as it is, a text decoded (it must give an
    // array), anything else an empty array.
    static QJsonArray _ensureList(const QJsonValue& body);

private:
    DioClient& m_client;
};

} // namespace zantiro
