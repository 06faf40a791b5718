/*
 * Sends the creation, validation and cancellation of supplier payments through writeOnce, giving
 * it two functions: one that sends under a key and one that looks up what the server holds. For a
 * creation the lookup searches the drafts for one equal to the request; for the other two it reads
 * the payment's status. The equality test turns the stored payment back into a creation body and
 * compares the two as JSON.
 */
#include "features/purchase/supplier_payment/controllers/supplier_payment_writes.h"

#include "core/util/json_holds.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"

#include <QHash>

#include <utility>

namespace zantiro::supplier_payment_writes {

namespace {

// The parameters are taken by value, so that the coroutine's own copies last through the wait. A
// failed read is not a "no": it reaches whoever awaits.
QCoro::Task<bool> inStatus(std::shared_ptr<SupplierPaymentRepository> repository, qint64 id, QString status)
{
    QCoro::Task<SupplierPayment> reading = repository->findSupplierPaymentById(id);
    const SupplierPayment payment = co_await reading;
    co_return payment.statusCode() == status;
}

QCoro::Task<std::optional<SupplierPayment>> findDraft(
    std::shared_ptr<SupplierPaymentRepository> repository, SupplierPaymentRequestModel request)
{
    // Looks through one page, at most twenty drafts with the latest payment dates first. The
    // result is empty when none of them matches.
    SupplierPaymentFilterRequest filter;
    filter.status = SupplierPaymentCodes::kDraft;
    QCoro::Task<PaginatedResponse<SupplierPayment>> reading
        = repository->searchSupplierPayments(filter, 0, 20, QStringLiteral("paymentDate,desc"));
    const PaginatedResponse<SupplierPayment> drafts = co_await reading;
    std::optional<SupplierPayment> found;
    // A payment without an id is passed over, which is what makes reading the id of the one found
    // valid. With matching drafts 12 and 15, in either order, 15 is kept.
    for (const SupplierPayment& payment : drafts.content) {
        // The newest of twins: the one the lost answer was about, or one just as good.
        if (payment.id && sameAsSent(payment, request) && (!found || *payment.id > *found->id))
            found = payment;
    }
    co_return found;
}

// The stored payment as the creation body that would make it: its lines in order, keyed as the
// request keyed them (the server keeps no key), each allocation naming its line by that key.
SupplierPaymentRequestModel asRequest(const SupplierPayment& payment, const SupplierPaymentRequestModel& sent)
{
    SupplierPaymentRequestModel stored;
    stored.supplierId = payment.supplierId;
    stored.amount = payment.amount;
    stored.note = payment.note;
    QHash<qint64, std::optional<QString>> keyOfLine;
    for (qsizetype i = 0; i < payment.paymentLines.size(); ++i) {
        const SupplierPaymentLine& line = payment.paymentLines.at(i);
        const std::optional<QString> key
            = i < sent.paymentLines.size() ? sent.paymentLines.at(i).lineKey : std::nullopt;
        if (line.id)
            keyOfLine.insert(*line.id, key);
        stored.paymentLines.append(SupplierPaymentLineRequestModel { key, line.paymentType, line.amount,
            line.givenAmount, line.renderedAmount, line.bank, line.numberInstrument, line.dueDate });
    }
    for (const SupplierPaymentAllocation& allocation : payment.allocations) {
        std::optional<QString> key;
        // An allocation naming a line the payment does not list gets "?", so that it does not pass
        // for one that names no line at all.
        if (allocation.supplierPaymentLineId)
            key = keyOfLine.value(*allocation.supplierPaymentLineId, QStringLiteral("?"));
        // A receipt order id of 0 is how the model reads a missing one, so it goes back to none
        // here.
        stored.allocations.append(SupplierPaymentAllocationRequestModel {
            allocation.receiptOrderId ? std::optional<qint64>(allocation.receiptOrderId) : std::nullopt,
            std::nullopt, allocation.allocatedAmount, key });
    }
    return stored;
}

} // namespace

bool sameAsSent(const SupplierPayment& payment, const SupplierPaymentRequestModel& request)
{
    return jsonSame(asRequest(payment, request).toJson(), request.toJson());
}

QCoro::Task<WriteResult<SupplierPayment>> create(std::shared_ptr<SupplierPaymentRepository> repository,
    WriteIntent intent, SupplierPaymentRequestModel request)
{
    // Both functions hold their own copies of the repository and the request, so the same body
    // serves for the sending and for the comparison, whatever the caller does with its own
    // meanwhile.
    QCoro::Task<WriteResult<SupplierPayment>> writing = writeOnce(
        std::move(intent),
        [repository, request](IdempotencyKey key) { return repository->createSupplierPayment(request, key); },
        [repository, request]() { return findDraft(repository, request); });
    co_return co_await writing;
}

QCoro::Task<WriteResult<void>> validate(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id)
{
    QCoro::Task<WriteResult<void>> writing = writeOnce(
        std::move(intent),
        [repository, id](IdempotencyKey key) { return repository->validateSupplierPayment(id, key); },
        [repository, id]() { return inStatus(repository, id, SupplierPaymentCodes::kValidated); });
    // The outcome is passed on as writeOnce gives it; the lookup above counts the payment as done
    // when its status is the validated one.
    co_return co_await writing;
}

QCoro::Task<WriteResult<void>> cancel(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id)
{
    QCoro::Task<WriteResult<void>> writing = writeOnce(
        std::move(intent),
        [repository, id](IdempotencyKey key) { return repository->cancelSupplierPayment(id, key); },
        [repository, id]() { return inStatus(repository, id, SupplierPaymentCodes::kCanceled); });
    co_return co_await writing;
}

} // namespace zantiro::supplier_payment_writes
