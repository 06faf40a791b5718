/*
 * Converts payment requests to JSON bodies and payment answers back to models. The two body
 * builders share orNull(), which keeps a member present with null, while putWhenGiven() leaves the
 * member out altogether; which helper a field uses decides what the server receives. On the way
 * back, ids are required and amounts lenient, and the result model reads its allocations one by
 * one before toEntity() converts them.
 */
#include "features/debts/data/debt_payment_models.h"

#include "core/util/json_read.h"
#include "features/debts/public/debt_json.h"

#include <QJsonArray>
#include <QJsonValue>

namespace zantiro {

namespace {

// T must be a type QJsonValue can be constructed from. A given zero is sent as 0, not as null,
// because only the presence of the value is tested.
template <class T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// An empty string counts as not given, so a field left blank produces no member at all.
void putWhenGiven(QJsonObject& body, const QString& key, const std::optional<QString>& value)
{
    if (value && !value->isEmpty())
        body.insert(key, *value);
}

} // namespace

QJsonObject debtPaymentBody(const DebtPaymentRequest& request)
{
    QJsonObject body {
        { QStringLiteral("amount"), request.amount },
        { QStringLiteral("paymentType"), PaymentTypeBackend::toBackend(request.paymentType) },
        { QStringLiteral("cashRegisterId"), orNull(request.cashRegisterId) },
        { QStringLiteral("cashRegisterSessionId"), orNull(request.cashRegisterSessionId) },
        { QStringLiteral("cashierUserId"), request.cashierUserId },
        { QStringLiteral("givenAmount"), orNull(request.givenAmount) },
        { QStringLiteral("renderedAmount"), orNull(request.renderedAmount) },
    };
    // These three are added after the fixed members because an initializer list cannot skip an
    // entry. The key is absent from the body, so the caller has to send request.idempotencyKey
    // separately.
    putWhenGiven(body, QStringLiteral("bank"), request.bank);
    putWhenGiven(body, QStringLiteral("numberInstrument"), request.numberInstrument);
    putWhenGiven(body, QStringLiteral("dueDate"), request.dueDate);
    return body;
}

QJsonObject clientDebtPaymentBody(const ClientDebtPaymentRequest& request)
{
    // Unlike the single-debt body, this one names the customer, since no debt id is involved, and
    // carries no bank, instrument number or due date.
    return QJsonObject {
        { QStringLiteral("customerId"), request.customerId },
        { QStringLiteral("amount"), request.amount },
        { QStringLiteral("paymentType"), PaymentTypeBackend::toBackend(request.paymentType) },
        { QStringLiteral("cashRegisterId"), orNull(request.cashRegisterId) },
        { QStringLiteral("cashRegisterSessionId"), orNull(request.cashRegisterSessionId) },
        { QStringLiteral("cashierUserId"), request.cashierUserId },
        { QStringLiteral("givenAmount"), orNull(request.givenAmount) },
        { QStringLiteral("renderedAmount"), orNull(request.renderedAmount) },
        { QStringLiteral("allocationMode"), QStringLiteral("FIFO") },
    };
}

ClientDebtPaymentAllocationModel ClientDebtPaymentAllocationModel::fromJson(const QJsonObject& json)
{
    ClientDebtPaymentAllocationModel model;
    model.debtId = json::reqIntegerPart(json, QStringLiteral("debtId"));
    model.saleCode = json::optText(json, QStringLiteral("saleCode")).value_or(QString());
    // An absent or unreadable amount reads as 0, so such an allocation still appears in the list.
    model.appliedAmount = DebtJson::amount(json.value(QStringLiteral("appliedAmount")));
    return model;
}

ClientDebtPaymentResultModel ClientDebtPaymentResultModel::fromJson(const QJsonObject& json)
{
    ClientDebtPaymentResultModel model;
    model.customerId = json::reqIntegerPart(json, QStringLiteral("customerId"));
    model.requestedAmount = DebtJson::amount(json.value(QStringLiteral("requestedAmount")));
    model.appliedTotal = DebtJson::amount(json.value(QStringLiteral("appliedTotal")));
    model.leftover = DebtJson::amount(json.value(QStringLiteral("leftover")));
    const QJsonValue allocations = json.value(QStringLiteral("allocations"));
    // The totals read so far are kept and the allocation list stays empty.
    if (!allocations.isArray())
        return model;
    const QJsonArray items = allocations.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // One bad element fails the whole answer instead of being skipped, so a partial list is
        // not mistaken for a full one. The index counts from zero: the third element is reported
        // as [2].
        if (!items.at(i).isObject())
            throw JsonTypeError(QStringLiteral("\"allocations\"[%1]: expected an object").arg(i));
        model.allocations.append(ClientDebtPaymentAllocationModel::fromJson(items.at(i).toObject()));
    }
    return model;
}

ClientDebtPaymentResult ClientDebtPaymentResultModel::toEntity() const
{
    // The values are matched by position, so their order has to follow the field order of
    // ClientDebtPaymentResult.
    ClientDebtPaymentResult result { requestedAmount, appliedTotal, leftover, {} };
    for (const ClientDebtPaymentAllocationModel& allocation : allocations)
        result.allocations.append(allocation.toEntity());
    return result;
}

DebtPaymentHistoryModel DebtPaymentHistoryModel::fromJson(const QJsonObject& json)
{
    DebtPaymentHistoryModel model;
    model.id = json::reqIntegerPart(json, QStringLiteral("id"));
    model.debtId = json::reqIntegerPart(json, QStringLiteral("debtId"));
    model.amount = DebtJson::amount(json.value(QStringLiteral("amount")));
    model.paymentType = DebtJson::paymentType(json.value(QStringLiteral("paymentType")));
    // Given and rendered amounts stay optional, so a payment without them differs from one where
    // they are 0. The amount above has no such distinction: absent reads as 0.
    model.givenAmount = DebtJson::optionalAmount(json.value(QStringLiteral("givenAmount")));
    model.renderedAmount = DebtJson::optionalAmount(json.value(QStringLiteral("renderedAmount")));
    model.status = DebtJson::freeText(json.value(QStringLiteral("status")));
    model.createdAt = DebtJson::optionalDateTime(json.value(QStringLiteral("createdAt")));
    return model;
}

} // namespace zantiro
