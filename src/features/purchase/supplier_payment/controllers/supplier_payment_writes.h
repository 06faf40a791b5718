#pragma once

#include "core/network/write_once.h"
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include <QCoroTask>

#include <memory>

namespace zantiro {

class SupplierPaymentRepository;

// The supplier payments' writes, each under the user's intent, with what the server holds read
// back when an answer is lost: a payment found is never sent a second time.
namespace supplier_payment_writes {

// A new draft. Read back: the newest drafts, the one holding exactly what was sent. While an
// earlier creation of the intent is unknown, a changed request settles that one first (the
// result then says `earlier`, its record the earlier draft).
QCoro::Task<WriteResult<SupplierPayment>> create(std::shared_ptr<SupplierPaymentRepository> repository,
    WriteIntent intent, SupplierPaymentRequestModel request);
// Read back: the payment by its id, validated or cancelled.
QCoro::Task<WriteResult<void>> validate(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id);
QCoro::Task<WriteResult<void>> cancel(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id);

// The payment holds what the request wrote and nothing more: both written as a creation body, the
// stored lines in their order taking the keys the request gave them, and each allocation the key
// of its line.
bool sameAsSent(const SupplierPayment& payment, const SupplierPaymentRequestModel& request);

} // namespace supplier_payment_writes

} // namespace zantiro
