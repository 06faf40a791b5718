#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/manufacturing/public/manufacturing_order_model.h"
#include "features/quotation/data/quotation_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

class Clock;
class DioClient;
struct SaleModel;

// The requests under "/api/sales/quotations"; answers are read strictly by the models.
class QuotationRemoteDatasource {
public:
    QuotationRemoteDatasource(DioClient& client, const Clock& clock);

    // The body holds "keyword" when it is given and not empty, "status" when given.
    QCoro::Task<PaginatedResponse<QuotationModel>> search(
        std::optional<QString> keyword, int page, int size, std::optional<QString> status);
    QCoro::Task<QuotationModel> findById(qint64 id);
    // Each write sends its intent's key as "Idempotency-Key".
    QCoro::Task<QuotationModel> create(QuotationModel model, IdempotencyKey key);
    QCoro::Task<QuotationModel> update(qint64 id, QuotationModel model, IdempotencyKey key);
    QCoro::Task<> remove(qint64 id, IdempotencyKey key);
    QCoro::Task<QuotationModel> send(qint64 id, IdempotencyKey key);
    QCoro::Task<QuotationModel> accept(qint64 id, IdempotencyKey key);
    QCoro::Task<QuotationModel> reject(qint64 id, IdempotencyKey key);
    QCoro::Task<QuotationModel> cancel(qint64 id, IdempotencyKey key);
    QCoro::Task<QList<ManufacturingOrderModel>> prepareManufacturing(qint64 id, IdempotencyKey key);
    QCoro::Task<SaleModel> issueDeliveryNote(qint64 quotationId, qint64 clientId, IdempotencyKey key);

    // The body of a search, as sent.
    static QJsonObject searchBody(
        const std::optional<QString>& keyword, const std::optional<QString>& status);

private:
    QCoro::Task<QuotationModel> read(QCoro::Task<QJsonObject> answer);
    QCoro::Task<QuotationModel> step(qint64 id, QStringView tail, IdempotencyKey key);

    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
