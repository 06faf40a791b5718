/*
 * The interface through which quotations are searched, read, changed and moved through their
 * statuses. Calls are asynchronous and return plain records, so callers depend on neither the JSON
 * nor the HTTP side. Each write takes the key of its intent.
 */
#pragma once

#include "common/paging/paginated_response.h"
#include "core/network/write_intent.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/quotation/public/quotation.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

// Declared only, since a sale is returned behind a shared pointer; a caller that reads its fields
// needs the full type.
struct Sale;

// The quotations on the server, as records. Every failure reaches the caller.
class QuotationRepository {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~QuotationRepository() = default;

    // An empty optional leaves that filter out.
    virtual QCoro::Task<PaginatedResponse<Quotation>> search(
        int page, int size, std::optional<QString> keyword, std::optional<QString> status)
        = 0;
    virtual QCoro::Task<Quotation> findById(qint64 id) = 0;
    virtual QCoro::Task<Quotation> create(Quotation quotation, IdempotencyKey key) = 0;
    virtual QCoro::Task<Quotation> update(qint64 id, Quotation quotation, IdempotencyKey key) = 0;
    virtual QCoro::Task<> remove(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Quotation> send(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Quotation> accept(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Quotation> reject(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<Quotation> cancel(qint64 id, IdempotencyKey key) = 0;
    // Returns the orders, not the quotation, so a caller holding the record must read it again to
    // see its current flags.
    virtual QCoro::Task<QList<ManufacturingOrder>> prepareManufacturing(qint64 id, IdempotencyKey key) = 0;
    virtual QCoro::Task<std::shared_ptr<const Sale>> issueDeliveryNote(
        qint64 quotationId, qint64 clientId, IdempotencyKey key)
        = 0;
};

} // namespace zantiro
