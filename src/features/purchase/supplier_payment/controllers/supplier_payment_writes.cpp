#include "features/purchase/supplier_payment/controllers/supplier_payment_writes.h"

#include "common/money/receipt_math.h"
#include "features/purchase/supplier_payment/public/supplier_payment_repository.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace zantiro::supplier_payment_writes {

namespace {

// In thousandths, so that 0.1 + 0.2 compares as 0.3.
qint64 mills(double amount) { return qRound64(ReceiptMath::r3(amount) * 1000); }

QString blankless(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

QCoro::Task<bool> inStatus(std::shared_ptr<SupplierPaymentRepository> repository, qint64 id, QString status)
{
    QCoro::Task<SupplierPayment> reading = repository->findSupplierPaymentById(id);
    const SupplierPayment payment = co_await reading;
    co_return payment.statusCode() == status;
}

QCoro::Task<std::optional<SupplierPayment>> findDraft(
    std::shared_ptr<SupplierPaymentRepository> repository, SupplierPaymentRequestModel request)
{
    SupplierPaymentFilterRequest filter;
    filter.status = SupplierPaymentCodes::kDraft;
    QCoro::Task<PaginatedResponse<SupplierPayment>> reading
        = repository->searchSupplierPayments(filter, 0, 20, QStringLiteral("paymentDate,desc"));
    const PaginatedResponse<SupplierPayment> drafts = co_await reading;
    std::optional<SupplierPayment> found;
    for (const SupplierPayment& payment : drafts.content) {
        // The newest of twins: the one the lost answer was about, or one just as good.
        if (payment.id && holds(payment, request) && (!found || *payment.id > *found->id))
            found = payment;
    }
    co_return found;
}

} // namespace

bool holds(const SupplierPayment& payment, const SupplierPaymentRequestModel& request)
{
    if (payment.supplierId != request.supplierId || mills(payment.amount) != mills(request.amount)
        || blankless(payment.note) != blankless(request.note)
        || payment.paymentLines.size() != request.paymentLines.size())
        return false;
    QList<std::pair<QString, qint64>> held;
    for (const SupplierPaymentLine& line : payment.paymentLines)
        held.append({ line.paymentType.toUpper(), mills(line.amount) });
    QList<std::pair<QString, qint64>> asked;
    for (const SupplierPaymentLineRequestModel& line : request.paymentLines)
        asked.append({ line.paymentType.value_or(QString()).toUpper(), mills(line.amount) });
    std::ranges::sort(held);
    std::ranges::sort(asked);
    if (held != asked)
        return false;
    QHash<qint64, qint64> heldOn;
    for (const SupplierPaymentAllocation& allocation : payment.allocations)
        heldOn[allocation.receiptOrderId] += mills(allocation.allocatedAmount);
    QHash<qint64, qint64> askedOn;
    for (const SupplierPaymentAllocationRequestModel& allocation : request.allocations)
        if (allocation.receiptOrderId)
            askedOn[*allocation.receiptOrderId] += mills(allocation.allocatedAmount);
    heldOn.removeIf([](const auto& entry) { return entry.value() == 0; });
    askedOn.removeIf([](const auto& entry) { return entry.value() == 0; });
    return heldOn == askedOn;
}

QCoro::Task<WriteResult<SupplierPayment>> create(std::shared_ptr<SupplierPaymentRepository> repository,
    WriteIntent intent, SupplierPaymentRequestModel request)
{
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
