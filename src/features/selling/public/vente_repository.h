#pragma once

#include "core/network/write_intent.h"

#include "common/paging/paginated_response.h"
#include "features/selling/public/sale.h"

#include <QByteArray>
#include <QCoroTask>

#include <optional>

namespace zantiro {

// The filters of the sales search; each one left empty is not sent.
struct VenteFilter {
    std::optional<qint64> cashRegisterId;
    std::optional<qint64> cashRegisterSessionId;
    std::optional<PaymentStatus> paymentStatus;
};

// The sales documents on the server. Every failure is the client's ApiError, or JsonTypeError for
// an answer of another shape.
class VenteRepository {
public:
    virtual ~VenteRepository() = default;

    virtual QCoro::Task<PaginatedResponse<SalePtr>> getVentes(int page, int size, VenteFilter filter) = 0;
    virtual QCoro::Task<SalePtr> findById(qint64 id) = 0;
    virtual QCoro::Task<SalePtr> findFullById(qint64 id) = 0;
    // The writes that create or validate go under the key of the user's intent.
    virtual QCoro::Task<SalePtr> add(SalePtr sale, IdempotencyKey key) = 0;
    virtual QCoro::Task<SalePtr> update(qint64 id, SalePtr sale, IdempotencyKey key) = 0;
    virtual QCoro::Task<> validateVente(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<> cancelVente(qint64 id, IdempotencyKey key) = 0;
    // The invoice made from a delivery note.
    virtual QCoro::Task<SalePtr> issueInvoice(qint64 id, IdempotencyKey key) = 0;
    // The new document that replaces the validated one.
    virtual QCoro::Task<SalePtr> correctValidatedSale(qint64 id, SalePtr sale, IdempotencyKey key) = 0;
    // Fails with InvalidPdfAnswer when the answer is not a PDF.
    virtual QCoro::Task<QByteArray> getInvoicePdfBytes(qint64 id) = 0;
};

} // namespace zantiro
