#pragma once

#include "core/network/write_once.h"
#include "features/manufacturing/public/manufacturing_order.h"
#include "features/quotation/public/quotation.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace zantiro {

class QuotationController;
struct Sale;

enum class QuotationStep { send, accept, reject, cancel };

// The status a step leaves a quotation in.
QString statusAfter(QuotationStep step);

// A quotation's write in the user's unconfirmed writes, shared by the list and the editor:
// "quotations/41/send", ".../update", ".../manufacturing", ".../delivery-note", ".../delete".
inline QString quotationTarget(qint64 id, QStringView write)
{
    return QStringLiteral("quotations/%1/%2").arg(id).arg(write);
}
QString quotationStepTarget(QuotationStep step, qint64 id);
// A new quotation's creation: the editor opened again for a new quotation finds it.
inline QString quotationCreateTarget() { return QStringLiteral("quotations/create"); }

// The stored quotation holds what was sent and nothing more: client, warehouse, texts, deposit and
// every line's product, quantity, unit, price, rates, text and sizes (the server's ids, numbers
// and totals aside).
bool holdsWhatWasSent(const Quotation& stored, const Quotation& sent);
// Two saves send the same body.
bool sameBody(const Quotation& a, const Quotation& b);

// Each write is one attempt of the caller's intent. A lost answer is settled by reading the
// server: a saved quotation by its id, a new one in the newest drafts, a step by the status it
// leaves, the manufacturing and the delivery note by the quotation's flags. A refusal as done
// (409, "déjà …") comes back with the quotation read again when it could be read, a step's
// whatever its status.
QCoro::Task<WriteResult<Quotation>> saveQuotation(
    QuotationController* controller, WriteIntent intent, Quotation quotation, std::optional<qint64> id);
QCoro::Task<WriteResult<Quotation>> stepQuotation(
    QuotationController* controller, WriteIntent intent, QuotationStep step, qint64 id);
QCoro::Task<WriteResult<QList<ManufacturingOrder>>> prepareQuotationManufacturing(
    QuotationController* controller, WriteIntent intent, qint64 id);
// A lost answer is settled by the quotation gone (404 on its read); the retry finding it gone ends
// saved.
QCoro::Task<WriteResult<void>> removeQuotation(
    QuotationController* controller, WriteIntent intent, qint64 id);
// Found by reading back, the sale holds only its id.
QCoro::Task<WriteResult<std::shared_ptr<const Sale>>> issueQuotationDeliveryNote(
    QuotationController* controller, WriteIntent intent, qint64 quotationId, qint64 clientId);

} // namespace zantiro
