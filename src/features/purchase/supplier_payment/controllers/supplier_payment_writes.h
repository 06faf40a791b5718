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

// A new draft. Read back: the newest drafts, the one holding exactly what was sent.
QCoro::Task<WriteResult<SupplierPayment>> create(std::shared_ptr<SupplierPaymentRepository> repository,
    WriteIntent intent, SupplierPaymentRequestModel request);
// Read back: the payment by its id, validated or cancelled.
QCoro::Task<WriteResult<void>> validate(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id);
QCoro::Task<WriteResult<void>> cancel(
    std::shared_ptr<SupplierPaymentRepository> repository, WriteIntent intent, qint64 id);

// The payment holds what the request asked for: its supplier, amount and note, its lines (type and
// amount, in any order) and what it sets on each receipt order.
bool holds(const SupplierPayment& payment, const SupplierPaymentRequestModel& request);

} // namespace supplier_payment_writes

} // namespace zantiro
