/*
 * Reads a customer's history answer into model records and turns these into domain entities.
 * ClientHistoryModel::fromJson drives the rest: it hands the summary and each purchase, debt and
 * payment to that record's own fromJson, which reads its fields through the small helpers at the
 * top. The helper chosen for a field decides whether a bad value fails the whole answer or is
 * replaced, so swapping one changes that rule. toEntity is the way out and copies list by list.
 */
#include "features/clients/data/client_history_model.h"

#include "core/platform/clock.h"
#include "core/time/api_time.h"
#include "core/util/json_read.h"
#include "features/debts/public/debt_json.h"

#include <QJsonArray>

#include <algorithm>
#include <iterator>

namespace zantiro {

namespace {

// A missing key gives 0, so a record with id 0 may be one whose id was not sent.
qint64 integer(const QJsonObject& json, const QString& key)
{
    return json::optIntegerPart(json, key).value_or(0);
}

// The test is on the optional, not on the number, so a count of 0 that was sent is kept and does
// not give way to the fallback.
int count(const QJsonObject& json, const QString& key, int fallback)
{
    const std::optional<qint64> value = json::optIntegerPart(json, key);
    return value ? json::narrowed<int>(*value, key) : fallback;
}

QString text(const QJsonObject& json, const QString& key)
{
    return json::optText(json, key).value_or(QString());
}

// For a missing key QJsonObject::value gives an undefined value, so the reader behind this is
// called for absent fields too.
double amountOf(const QJsonObject& json, const QString& key) { return DebtJson::amount(json.value(key)); }

// The date and time as written, any zone ignored; none when absent or blank.
std::optional<QDateTime> businessDate(const QJsonObject& json, const QString& key)
{
    const std::optional<ApiTime::WallTime> time = ApiTime::businessWallTime(json.value(key).toVariant());
    return time ? std::optional<QDateTime>(time->dateTime) : std::nullopt;
}

std::optional<QDateTime> optionalDate(const QJsonObject& json, const QString& key)
{
    return DebtJson::optionalDateTime(json.value(key));
}

// An enumeration-style type ("PaymentType.CARD") counts by its last part.
PaymentType paymentTypeOf(const QJsonValue& value)
{
    // Section -1 is the text after the last dot; a plain "CARD" has no dot and comes through
    // whole.
    return PaymentTypeBackend::fromBackend(DebtJson::freeText(value).section(QLatin1Char('.'), -1));
}

// Every item must be an object.
template <class Model, class Read> QList<Model> items(const QJsonArray& array, const QString& key, Read read)
{
    QList<Model> out;
    out.reserve(array.size());
    for (const QJsonValue& item : array) {
        // toObject() makes an empty object of anything else, so without this test a stray null or
        // number in the list would pass as a record with id 0.
        if (!item.isObject())
            throw JsonTypeError(QStringLiteral("\"%1\": an item is not an object").arg(key));
        out.append(read(item.toObject()));
    }
    return out;
}

// Each toEntity returns the base part of its model, so what a model adds, such as a payment's
// givenAmount, is left behind.
template <class Entity, class Model> QList<Entity> entities(const QList<Model>& models)
{
    QList<Entity> out;
    out.reserve(models.size());
    std::ranges::transform(models, std::back_inserter(out), [](const Model& m) { return m.toEntity(); });
    return out;
}

} // namespace

// Must accept an empty object without an error: that is what it gets when the history has no
// summary.
ClientSummaryModel ClientSummaryModel::fromJson(const QJsonObject& json)
{
    ClientSummaryModel m;
    m.clientId = integer(json, QStringLiteral("clientId"));
    m.customerName = text(json, QStringLiteral("customerName"));
    m.totalPurchase = amountOf(json, QStringLiteral("totalPurchase"));
    m.totalPaid = amountOf(json, QStringLiteral("totalPaid"));
    m.totalRemaining = amountOf(json, QStringLiteral("totalRemaining"));
    m.salesCount = count(json, QStringLiteral("salesCount"), 0);
    m.lastPurchaseDate = optionalDate(json, QStringLiteral("lastPurchaseDate"));
    return m;
}

ClientPurchaseHistoryModel ClientPurchaseHistoryModel::fromJson(const QJsonObject& json)
{
    ClientPurchaseHistoryModel m;
    m.saleId = integer(json, QStringLiteral("saleId"));
    m.saleCode = text(json, QStringLiteral("saleCode"));
    m.documentNumber = text(json, QStringLiteral("documentNumber"));
    m.saleDate = businessDate(json, QStringLiteral("saleDate"));
    m.totalAmount = amountOf(json, QStringLiteral("totalAmount"));
    m.paidAmount = amountOf(json, QStringLiteral("paidAmount"));
    m.remainingAmount = amountOf(json, QStringLiteral("remainingAmount"));
    m.paymentStatus = DebtJson::freeText(json.value(QStringLiteral("paymentStatus")));
    return m;
}

ClientDebtHistoryModel ClientDebtHistoryModel::fromJson(const QJsonObject& json)
{
    ClientDebtHistoryModel m;
    m.debtId = integer(json, QStringLiteral("debtId"));
    m.saleId = integer(json, QStringLiteral("saleId"));
    m.saleCode = text(json, QStringLiteral("saleCode"));
    m.documentNumber = text(json, QStringLiteral("documentNumber"));
    m.saleDate = businessDate(json, QStringLiteral("saleDate"));
    m.totalAmount = amountOf(json, QStringLiteral("totalAmount"));
    m.paidAmount = amountOf(json, QStringLiteral("paidAmount"));
    m.remainingAmount = amountOf(json, QStringLiteral("remainingAmount"));
    m.status = debtStatusFromJson(json.value(QStringLiteral("status")));
    // Goes through optionalDate and not businessDate, so the due date and the sale date of one
    // debt follow different rules for reading.
    m.dueDate = optionalDate(json, QStringLiteral("dueDate"));
    return m;
}

DebtPaymentModelLite DebtPaymentModelLite::fromJson(const QJsonObject& json, const Clock& clock)
{
    DebtPaymentModelLite m;
    m.id = integer(json, QStringLiteral("id"));
    m.debtId = integer(json, QStringLiteral("debtId"));
    m.amount = amountOf(json, QStringLiteral("amount"));
    m.paymentType = paymentTypeOf(json.value(QStringLiteral("paymentType")));
    m.givenAmount = DebtJson::optionalAmount(json.value(QStringLiteral("givenAmount")));
    m.renderedAmount = DebtJson::optionalAmount(json.value(QStringLiteral("renderedAmount")));
    m.status = DebtJson::freeText(json.value(QStringLiteral("status")));
    // value_or evaluates its argument in either case, so the clock is read for each payment, dated
    // or not. Undated payments of one answer each take their own reading and need not share the
    // same time.
    m.createdAt = optionalDate(json, QStringLiteral("createdAt")).value_or(clock.now());
    return m;
}

ClientHistoryModel ClientHistoryModel::fromJson(const QJsonObject& json, const Clock& clock)
{
    ClientHistoryModel m;
    const QJsonValue summary = json.value(QStringLiteral("summary"));
    // Absent and null pass, and toObject() below turns them into an empty object. A text, a number
    // or an array fails the answer.
    if (!summary.isUndefined() && !summary.isNull() && !summary.isObject())
        throw JsonTypeError(QStringLiteral("\"summary\": not an object"));
    m.summary = ClientSummaryModel::fromJson(summary.toObject());

    const QJsonValue purchases = json.value(QStringLiteral("purchases"));
    // Any shape other than an object or an array, such as a text or null, raises no error here:
    // the purchases stay empty, with 0 elements and 1 page.
    if (purchases.isObject()) {
        const QJsonObject page = purchases.toObject();
        m.purchases = items<ClientPurchaseHistoryModel>(page.value(QStringLiteral("content")).toArray(),
            QStringLiteral("content"), &ClientPurchaseHistoryModel::fromJson);
        // When the total is not sent, the rows at hand count as the total: a page of {"content":
        // [a, b]} and nothing else gives 2 elements, 1 page and number 0.
        m.totalElements = count(page, QStringLiteral("totalElements"), int(m.purchases.size()));
        m.totalPages = count(page, QStringLiteral("totalPages"), 1);
        m.number = count(page, QStringLiteral("number"), 0);
    } else if (purchases.isArray()) {
        m.purchases = items<ClientPurchaseHistoryModel>(
            purchases.toArray(), QStringLiteral("purchases"), &ClientPurchaseHistoryModel::fromJson);
        // A bare array is taken as the whole list, so the page count and the page number keep
        // their defaults of 1 and 0.
        m.totalElements = int(m.purchases.size());
    }

    // toArray() gives an empty array for an absent key, a null or any other type, so only a bad
    // item inside a real list can fail here.
    m.debts = items<ClientDebtHistoryModel>(json.value(QStringLiteral("debts")).toArray(),
        QStringLiteral("debts"), &ClientDebtHistoryModel::fromJson);
    // items() calls its reader with the object alone, so the lambda supplies the clock. It holds
    // the clock by reference, which is enough as it is used only during this call.
    m.debtPayments = items<DebtPaymentModelLite>(json.value(QStringLiteral("debtPayments")).toArray(),
        QStringLiteral("debtPayments"),
        [&clock](const QJsonObject& item) { return DebtPaymentModelLite::fromJson(item, clock); });
    return m;
}

ClientHistory ClientHistoryModel::toEntity() const
{
    // Named initialisers must stand in the order in which the struct declares its members, so
    // reordering ClientHistory means reordering these.
    return ClientHistory {
        .summary = summary.toEntity(),
        .purchases = entities<ClientPurchaseHistory>(purchases),
        .debts = entities<ClientDebtHistory>(debts),
        .debtPayments = entities<DebtPayment>(debtPayments),
        .totalElements = totalElements,
        .totalPages = totalPages,
    };
}

} // namespace zantiro
