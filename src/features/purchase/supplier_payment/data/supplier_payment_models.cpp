/*
 * Reads the JSON answers of the supplier-payment routes into models, each wrapping the entity the
 * rest of the program uses. A payment reads its nested lines and allocations through entitiesOf,
 * which runs the nested model's fromJson and keeps just the entity. Fields that have no place in
 * an entity stay beside it in the model and are lost at toEntity.
 */
#include "features/purchase/supplier_payment/data/supplier_payment_models.h"

#include "core/util/json_read.h"
#include "features/purchase/domain/purchase_json.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

using purchase_json::decimal;
using purchase_json::key;
using purchase_json::optionalId;
using purchase_json::text;

// Can come back empty, unlike the amounts read with decimal, so that an amount not given stays
// apart from a real 0.
std::optional<double> optionalDecimal(const QJsonObject& json, const char* name)
{
    return json::toDoubleOrNull(json.value(key(name)));
}

// A missing id becomes 0, for the entity fields that are plain numbers; code that reads them has
// to take 0 as "none".
qint64 id(const QJsonObject& json, const char* name) { return optionalId(json, name).value_or(0); }

// Empty when absent or null; else an array of objects, each read by the model.
template <class Model> auto entitiesOf(const QJsonObject& json, const char* name)
{
    // The element type is whatever the model's toEntity returns. The expression is never run, it
    // just names the type.
    QList<decltype(Model::fromJson(QJsonObject()).toEntity())> entities;
    const QJsonValue value = json.value(key(name));
    // This has to come before the array test, since a missing or null value is no array and would
    // throw there.
    if (json::isAbsent(json, key(name)))
        return entities;
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected an array").arg(key(name)));
    const QJsonArray records = value.toArray();
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The error gives the field and the position counted from 0: a number in third place among
        // the allocations is reported as "allocations"[2].
        if (!records.at(i).isObject())
            throw JsonTypeError(QStringLiteral("\"%1\"[%2]: expected an object").arg(key(name)).arg(i));
        entities.append(Model::fromJson(records.at(i).toObject()).toEntity());
    }
    return entities;
}

} // namespace

SupplierPaymentLineModel SupplierPaymentLineModel::fromJson(const QJsonObject& json)
{
    SupplierPaymentLine line;
    line.id = optionalId(json, "id");
    // A missing type becomes an empty text instead of an error, as does the payment date of a
    // payment. The bank, the instrument number and the due date stay empty optionals.
    line.paymentType = text(json, "paymentType").value_or(QString());
    line.amount = decimal(json, "amount");
    line.givenAmount = optionalDecimal(json, "givenAmount");
    line.renderedAmount = optionalDecimal(json, "renderedAmount");
    line.bank = text(json, "bank");
    line.numberInstrument = text(json, "numberInstrument");
    line.dueDate = text(json, "dueDate");
    return { line };
}

SupplierPaymentAllocationModel SupplierPaymentAllocationModel::fromJson(const QJsonObject& json)
{
    SupplierPaymentAllocation allocation;
    allocation.id = optionalId(json, "id");
    allocation.supplierPaymentLineId = optionalId(json, "supplierPaymentLineId");
    allocation.receiptOrderId = id(json, "receiptOrderId");
    allocation.receiptOrderNumber = text(json, "receiptOrderNumber");
    // The other name is tried just when the first gives no text, so with both present
    // "receiptOrderNumber" wins.
    if (!allocation.receiptOrderNumber)
        allocation.receiptOrderNumber = text(json, "numberBE");
    allocation.allocatedAmount = decimal(json, "allocatedAmount");
    // The note is kept in the model alone; toEntity returns the allocation without it.
    return { allocation, text(json, "note") };
}

SupplierPaymentModel SupplierPaymentModel::fromJson(const QJsonObject& json)
{
    SupplierPayment payment;
    payment.id = optionalId(json, "id");
    payment.code = text(json, "code");
    payment.supplierId = id(json, "supplierId");
    payment.supplierName = text(json, "supplierName");
    payment.status = text(json, "status");
    payment.paymentDate = text(json, "paymentDate").value_or(QString());
    payment.amount = decimal(json, "amount");
    payment.allocatedAmount = decimal(json, "allocatedAmount");
    payment.note = text(json, "note");
    // One malformed allocation or line throws from here, so the whole payment fails to read rather
    // than arriving with entries left out.
    payment.allocations = entitiesOf<SupplierPaymentAllocationModel>(json, "allocations");
    payment.paymentLines = entitiesOf<SupplierPaymentLineModel>(json, "paymentLines");
    // The unallocated amount is taken as the server gives it, not worked out from the two amounts
    // above, and does not go into the entity.
    return { payment, decimal(json, "unallocatedAmount") };
}

OpenReceiptOrderModel OpenReceiptOrderModel::fromJson(const QJsonObject& json)
{
    OpenReceiptOrder order;
    order.id = id(json, "id");
    order.numberBE = text(json, "numberBE");
    order.totalAmount = decimal(json, "totalAmount");
    order.paidAmount = decimal(json, "paidAmount");
    order.remainingAmount = decimal(json, "remainingAmount");
    // The payment status and the order date stay outside the entity, but the date must still be a
    // text or the order does not read.
    return { order, text(json, "paymentStatus"), json::reqText(json, key("orderDate")) };
}

SupplierBalanceModel SupplierBalanceModel::fromJson(const QJsonObject& json)
{
    SupplierBalance balance;
    balance.totalPurchases = decimal(json, "totalPurchases");
    balance.totalPaid = decimal(json, "totalPaid");
    balance.remainingDue = decimal(json, "remainingDue");
    balance.advanceAvailable = decimal(json, "advanceAvailable");
    balance.netBalance = decimal(json, "netBalance");
    const QString count = key("openReceiptOrdersCount");
    // A missing count is 0. The name goes along to narrowed together with the value to be brought
    // to an int.
    balance.openReceiptOrdersCount = json::narrowed<int>(json::optInt(json, count).value_or(0), count);
    return { id(json, "supplierId"), text(json, "supplierName"), balance };
}

} // namespace zantiro
