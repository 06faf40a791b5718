/*
 * Turns the supplier payment requests and the list filter into JSON bodies, and derives the
 * advance, the status code and the labels shown for a payment. The request's toJson calls those of
 * its lines and allocations through arrayOf, and every amount written passes through the same
 * rounding. Optional values are mostly left out when unset, so the few keys that are always
 * written matter to whoever changes a body.
 */
#include "features/purchase/supplier_payment/public/supplier_payment.h"

#include "common/money/receipt_math.h"
#include "features/purchase/domain/purchase_json.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

using purchase_json::key;

QJsonValue rounded(double amount) { return ReceiptMath::r3(amount); }

// Null, empty and blank text all leave the key out; " abc " is written as "abc".
void putTrimmed(QJsonObject& json, const char* name, const std::optional<QString>& text)
{
    if (text && !text->trimmed().isEmpty())
        json.insert(key(name), text->trimmed());
}

// An empty list gives an empty array, so the request body always carries both of its arrays.
template <class T> QJsonArray arrayOf(const QList<T>& items)
{
    QJsonArray array;
    for (const T& item : items)
        array.append(item.toJson());
    return array;
}

} // namespace

// The part of the payment not allocated: 100 paid with 70 allocated gives 30. It goes below 0 when
// more is allocated than paid.
double SupplierPayment::advance() const { return ReceiptMath::r3(amount - allocatedAmount); }

// Upper case lets callers compare with the status constants whatever the case received; no status
// gives an empty string, which equals none of the codes.
QString SupplierPayment::statusCode() const { return status.value_or(QString()).toUpper(); }

QJsonObject SupplierPaymentLineRequestModel::toJson() const
{
    QJsonObject json;
    if (lineKey)
        json.insert(key("lineKey"), *lineKey);
    // Unlike the optional keys around it, the type is written even when unset, as an explicit
    // null.
    json.insert(key("paymentType"), paymentType ? QJsonValue(*paymentType) : QJsonValue());
    json.insert(key("amount"), rounded(amount));
    if (givenAmount)
        json.insert(key("givenAmount"), rounded(*givenAmount));
    if (renderedAmount)
        json.insert(key("renderedAmount"), rounded(*renderedAmount));
    putTrimmed(json, "bank", bank);
    putTrimmed(json, "numberInstrument", numberInstrument);
    if (dueDate)
        json.insert(key("dueDate"), *dueDate);
    return json;
}

QJsonObject SupplierPaymentAllocationRequestModel::toJson() const
{
    QJsonObject json;
    if (receiptOrderId)
        json.insert(key("receiptOrderId"), *receiptOrderId);
    if (serviceExpenseId)
        json.insert(key("serviceExpenseId"), *serviceExpenseId);
    json.insert(key("allocatedAmount"), rounded(allocatedAmount));
    // Matches the lineKey of a line in the same request; without it the allocation is tied to no
    // line.
    if (paymentLineKey)
        json.insert(key("paymentLineKey"), *paymentLineKey);
    return json;
}

QJsonObject SupplierPaymentRequestModel::toJson() const
{
    QJsonObject json { { key("supplierId"), supplierId }, { key("amount"), rounded(amount) } };
    putTrimmed(json, "note", note);
    json.insert(key("allocations"), arrayOf(allocations));
    json.insert(key("paymentLines"), arrayOf(paymentLines));
    return json;
}

QJsonObject SupplierPaymentFilterRequest::toJson() const
{
    QJsonObject json;
    if (status && !status->trimmed().isEmpty())
        json.insert(key("status"), *status);
    if (dateFrom)
        json.insert(key("dateFrom"), *dateFrom);
    if (dateTo)
        json.insert(key("dateTo"), *dateTo);
    putTrimmed(json, "keyword", keyword);
    json.insert(key("excludeCanceled"), excludeCanceled);
    return json;
}

namespace SupplierPaymentCodes {

QString statusLabel(const std::optional<QString>& status)
{
    // The labels of every purchase document's status.
    return ReceiptOrderListFormat::statusLabel(status).value_or(QStringLiteral("-"));
}

// Matching is exact and case-sensitive, and an unknown code comes back unchanged, so the operator
// still sees something.
QString paymentTypeLabel(const QString& code)
{
    if (code == u"CASH")
        return QStringLiteral("Espèces");
    if (code == u"CHECK")
        return QStringLiteral("Chèque");
    if (code == u"TRAITE")
        return QStringLiteral("Traite");
    if (code == u"BANK_TRANSFER")
        return QStringLiteral("Virement");
    if (code == u"CREDIT_CARD")
        return QStringLiteral("Carte");
    return code;
}

} // namespace SupplierPaymentCodes

} // namespace zantiro
