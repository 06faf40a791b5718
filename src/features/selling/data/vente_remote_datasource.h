#pragma once

#include "core/network/write_intent.h"

#include "common/paging/paginated_response.h"
#include "features/selling/public/sale_model.h"
#include "features/selling/public/vente_repository.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>

namespace zantiro {

class Clock;
class DioClient;

// The requests under "/api/sales". Answers are read by SaleModel; a document without a date is
// dated by the clock.
class VenteRemoteDatasource {
public:
    VenteRemoteDatasource(DioClient& client, const Clock& clock);

    QCoro::Task<PaginatedResponse<SaleModel>> fetchVentes(int page, int size, VenteFilter filter = {});
    QCoro::Task<SaleModel> findById(qint64 id);
    QCoro::Task<SaleModel> findFullById(qint64 id);
    // The object as received.
    QCoro::Task<QJsonObject> findTicketDetailsById(qint64 id);
    // The writes that create or validate go under the key of the user's intent.
    QCoro::Task<SaleModel> add(SaleModel model, IdempotencyKey key);
    QCoro::Task<SaleModel> update(qint64 id, SaleModel model, IdempotencyKey key);
    // The answers' bodies are not read.
    QCoro::Task<> validateVente(qint64 id, IdempotencyKey key);
    QCoro::Task<> cancelVente(qint64 id, IdempotencyKey key);
    QCoro::Task<SaleModel> issueInvoice(qint64 id, IdempotencyKey key);
    QCoro::Task<SaleModel> correctValidatedSale(qint64 id, SaleModel model, IdempotencyKey key);
    QCoro::Task<QByteArray> fetchInvoicePdfBytes(qint64 id);

private:
    QCoro::Task<SaleModel> readDocument(QCoro::Task<QJsonObject> answer);

    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
